#pragma once

// What a click on a UI element does (its UI component's action).
namespace UiAction {
enum : int {
    None = -1,             // a label or picture
    Resume = 0,            // closes the pause menu
    NewGameOrNewMenu = 1,  // from the new menu a new game; anywhere else back to the new menu
    Controls = 2,          // opens or closes the controls panel
    MainMenu = 3,          // the main-menu screen
    Quit = 4,
    Confirm = 5,             // asks first: opens the confirmation for the button's own action, or cancels it
    Options = 7,             // opens or closes the options panel
    RestartFromHallway = 8,  // play starts again from the simple hallway
    Backdrop = 10,           // the pause and confirmation backdrops: no action of the table, a click does nothing
};
}
