#pragma once

// Shows or hides the quit confirmation panel.
void SetConfirmVisible(bool visible);
// The action the confirmation's yes-button carries out (4 quits the game).
void SetConfirmAction(int action);
