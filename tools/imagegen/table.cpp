/*
 * Builds the list of pictures to generate, giving each slot its id, name, pixel size, sheet grid,
 * animation ranges, painter and output path. BuildSlots starts from a Builder that has already
 * filled all ids with a transparent default, then lets the Add functions overwrite slots by id;
 * when two entries name the same id, the later one wins. BuildExtras makes its few entries
 * directly, with negative ids and their own paths. Painters are handed the slot, and those shared
 * by several ids choose the picture from slot.id, so an id changed here must change in the painter
 * too.
 */
#include <cstdio>
#include <string>

#include "canvas.h"
#include "painters.h"

namespace {

// The vector gets its full length in the constructor and never grows afterwards, so the references
// that Still and SheetSlot return stay good while the builder lives. Ids index it directly with no
// range check: an id must lie between 0 and kSlotCount - 1, that is 217.
struct Builder {
    std::vector<Slot> slots;
    Builder() : slots(kSlotCount)
    {
        // Each id gets a drawable default, so ids that no Add function claims still have a painter
        // and a file. Id 147 is one of them: it stays unused_147 and goes to
        // images/textures/147_unused_147.png.
        for (int i = 0; i < kSlotCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "unused_%03d", i);
            Still(i, name, 4, 4, PaintTransparent);
        }
    }
    // Sets every field anew, including the sheet and the animations, so nothing of an earlier
    // entry for the same id survives. A default Sheet has zero cell sizes, hence Valid() is false
    // and the slot counts as a single picture.
    Slot& Still(int id, const std::string& name, int w, int h, Painter p)
    {
        Slot& s = slots[id];
        s.id = id;
        s.name = name;
        s.w = w;
        s.h = h;
        s.sheet = Sheet{};
        s.anims.clear();
        s.paint = p;
        // The id is padded to three digits, so id 7 becomes
        // images/textures/007_player_sword_slash.png. snprintf cuts off at 95 characters; the
        // fixed parts take 24 of them, which leaves 71 for the name.
        char file[96];
        std::snprintf(file, sizeof file, "images/textures/%03d_%s.png", id, name.c_str());
        s.file = file;
        return s;
    }
    // Here w and h are the generated size, while g holds the nominal sheet and cell sizes;
    // EachCell derives its scale from the two. A 3520-pixel picture of a 5120-pixel sheet has
    // scale 0.6875, so a 256-pixel cell is painted 176 pixels wide. Still has to run first because
    // it clears the two fields set after it.
    Slot& SheetSlot(int id, const std::string& name, int w, int h, Sheet g, std::vector<Anim> anims, Painter p)
    {
        Slot& s = Still(id, name, w, h, p);
        s.sheet = g;
        s.anims = std::move(anims);
        return s;
    }
    // Takes three consecutive ids in the order normal, hover, pressed. PaintButton turns slot.id -
    // first into the button state and finds the label by first, so both the order and the first id
    // must agree with kButtons in ui.cpp.
    void Button(int first, const std::string& name)
    {
        Still(first, "btn_" + name + "_normal", 480, 160, PaintButton);
        Still(first + 1, "btn_" + name + "_hover", 480, 160, PaintButton);
        Still(first + 2, "btn_" + name + "_pressed", 480, 160, PaintButton);
    }
};

// Full-screen pictures are generated at 1280 x 720: the table's memory budget cannot hold 34
// pictures at 1600 x 900 beside the 176-pixel cells of the three character sheets.
constexpr int kScreenW = 1280, kScreenH = 720;
// Pictures on screen for half a second or less, and the mostly transparent word cards, are
// generated at 960 x 540 to stay inside the budget.
constexpr int kQuickW = 960, kQuickH = 540;
// AddScreens asks this for each picture to pick its size. A listed picture takes 518,400 pixels in
// place of 921,600, so taking an id off the list adds about 403,000 pixels to the table.
bool IsQuickIntroPicture(int id)
{
    for (int q : {165, 169, 171, 172, 173, 175, 176, 178, 179})
        if (q == id)
            return true;
    return false;
}

// Animation ranges are cell numbers counted row by row. This grid has 5120 / 256 = 20 columns and
// as many rows, so cell 186 is column 6 of row 9, counting from 0.
void AddCharacters(Builder& b)
{
    // 176-pixel cells: the characters are drawn 200 units tall, a little over one unit per texel, which
    // leaves the budget room for the animated props at their full size.
    const Sheet grid{5120, 5120, 256, 256};
    // Idle has no drawing of its own: it is cell 186, the first frame of the walk, which runs on
    // to cell 215. The other ranges do not overlap: death takes 16 to 116, hurt 148 to 163, shot
    // 164 to 169 and sword 170 to 185.
    b.SheetSlot(1, "player_knight_sheet", 3520, 3520, grid,
                {{"idle", 186, 1},
                 {"walk", 186, 30},
                 {"sword", 170, 16},
                 {"shot", 164, 6},
                 {"hurt", 148, 16},
                 {"death", 16, 101}},
                PaintKnightSheet);
    // One list serves both enemies, so their sheets must keep the same frames in the same cells.
    // Idle is again the first walk frame, cell 0. SheetSlot takes the list by value, so each slot
    // owns a copy.
    const std::vector<Anim> enemy{
        {"idle", 0, 1}, {"walk", 0, 41}, {"sword", 57, 16}, {"shot", 130, 25}, {"hurt/death", 41, 16}};
    b.SheetSlot(5, "enemy_droid_sheet", 3520, 3520, grid, enemy, PaintDroidSheet);
    b.SheetSlot(6, "enemy_guard_sheet", 3520, 3520, grid, enemy, PaintGuardSheet);
}

// The nominal cells need not divide their sheet evenly. Columns() and Rows() round down and leave
// a strip unused at the right and bottom: the fireball grid has 4096 / 229 = 17 columns and 1024 /
// 217 = 4 rows, 68 cells for 41 frames. Before raising a frame count or a cell size, check that
// the cells still suffice.
void AddBoss(Builder& b)
{
    // The bosses are drawn one world unit per nominal sheet pixel, so half the nominal size is two
    // units per texel. Sizes keep the nominal ratio exactly. Where the budget runs short the sheets
    // shown briefly give way: the death (once), the warps, and the hurt sheet of the sentinel, whose
    // ratio allows only a third or two thirds; the beam is the sentinel's rarer attack.
    b.SheetSlot(139, "wizard_fireball_sheet", 2048, 512, {4096, 1024, 229, 217}, {{"fireball", 0, 41}},
                PaintWizardSheet);
    // 17 cells of 241 pixels would need 4097, one more than the sheet has, so there are 16
    // columns. A cell narrowed by a single pixel would make it 17 and move every frame after the
    // first row.
    b.SheetSlot(140, "wizard_walk_sheet", 2048, 512, {4096, 1024, 241, 199}, {{"walk", 0, 61}}, PaintWizardSheet);
    b.SheetSlot(141, "wizard_hurt_sheet", 2048, 512, {4096, 1024, 257, 222}, {{"hurt", 0, 31}}, PaintWizardSheet);
    b.SheetSlot(142, "wizard_warp_out_sheet", 1536, 384, {4096, 1024, 239, 214}, {{"warp out", 0, 55}},
                PaintWizardSheet);
    b.SheetSlot(143, "wizard_warp_in_sheet", 1536, 384, {4096, 1024, 267, 255}, {{"warp in", 0, 46}}, PaintWizardSheet);
    b.SheetSlot(144, "wizard_lightning_sheet", 2048, 1024, {4096, 2048, 252, 225}, {{"lightning", 0, 71}},
                PaintWizardSheet);
    // The grid has 8 columns and 16 rows, 128 cells for 121 frames, so there is room for only
    // seven more.
    b.SheetSlot(146, "wizard_entrance_sheet", 2048, 3888, {4096, 7776, 466, 479}, {{"entrance", 0, 121}},
                PaintWizardSheet);
    // Both sides are exactly 0.375 of the nominal size (3856 to 1446, 5720 to 2145), which keeps
    // the horizontal and vertical scales in EachCell equal.
    b.SheetSlot(159, "wizard_death_sheet", 1446, 2145, {3856, 5720, 482, 440}, {{"death", 0, 100}}, PaintWizardSheet);
    b.Still(149, "wizard_lightning_bolt_a", 140, 600, PaintWizardLightning);
    b.Still(150, "wizard_lightning_bolt_b", 140, 600, PaintWizardLightning);
    b.Still(154, "wizard_fireball", 200, 296, PaintWizardFireball);
    b.SheetSlot(160, "sentinel_light_bolt_sheet", 4050, 1575, {8100, 3150, 540, 450}, {{"bolt", 0, 101}},
                PaintSentinelSheet);
    // Scale 0.4 on both sides, so a 540 x 464 cell is painted at 216 x 185.6 pixels.
    b.SheetSlot(161, "sentinel_beam_sheet", 3240, 1856, {8100, 4640, 540, 464}, {{"beam", 0, 141}}, PaintSentinelSheet);
    b.SheetSlot(162, "sentinel_hurt_sheet", 2675, 432, {8025, 1296, 535, 432}, {{"hurt", 0, 31}}, PaintSentinelSheet);
    b.SheetSlot(163, "sentinel_idle_sheet", 3927, 1155, {7854, 2310, 561, 462}, {{"idle", 0, 61}}, PaintSentinelSheet);
    // The highest id the table can hold, since kSlotCount is 218.
    b.Still(217, "sentinel_charged_beam", 512, 256, PaintChargedBeam);
    // The arena floor is 8000 x 4000 units: four units per texel at 2000 x 1000.
    b.Still(216, "floor_boss_arena", 2048, 1024, PaintArenaFloor);
}

void AddEffects(Builder& b)
{
    b.Still(2, "player_bullet", 128, 128, PaintPlayerBullet);
    b.Still(3, "arena_seal_barrier", 512, 128, PaintSeal);
    b.Still(4, "placeholder_missing", 256, 256, PaintPlaceholder);
    b.Still(7, "player_sword_slash", 512, 256, PaintSwordStroke);
    b.Still(8, "enemy_sword_slash", 256, 256, PaintEnemySlash);
    b.Still(9, "enemy_bullet", 128, 128, PaintEnemyBullet);
    b.Still(10, "shield", 256, 256, PaintShield);
    b.Still(12, "particle_soft_dot", 128, 128, PaintParticle);
    b.Still(155, "particle_hurt_spark", 64, 64, PaintParticle);
    b.Still(184, "particle_powerup_sparkle", 128, 128, PaintParticle);
    b.Still(186, "particle_swirl_out", 128, 128, PaintParticle);
    b.Still(187, "particle_swirl_in", 128, 128, PaintParticle);
    b.Still(191, "particle_ring", 128, 128, PaintParticle);
    b.Still(194, "particle_explosion_spark", 64, 64, PaintParticle);
    // Each pixel of this picture and of the black one is the same, so a small size loses nothing
    // when it is stretched.
    b.Still(128, "flash_white", 16, 16, PaintWhite);
    b.Still(151, "black", 16, 16, PaintBlack);
    // Ten columns of 512, so row 9 starts at cell 90. At an eighth of the nominal size a cell is
    // 64 pixels wide.
    b.SheetSlot(58, "vfx_player_muzzle_flash", 640, 640, {5120, 5120, 512, 512}, {{"row 0", 0, 6}, {"row 9", 90, 6}},
                PaintMuzzleSheet);
    // 3585 / 512 gives seven columns with one pixel over, so row 4 starts at cell 28. With another
    // column count the ranges here would no longer begin at the left edge.
    b.SheetSlot(78, "vfx_enemy_muzzle_flash", 448, 448, {3585, 3585, 512, 512}, {{"row 0", 0, 7}, {"row 4", 28, 7}},
                PaintMuzzleSheet);
    b.SheetSlot(59, "vfx_bullet_impact", 384, 384, {3072, 3072, 512, 512}, {{"row 0", 0, 6}, {"wall row 4", 24, 6}},
                PaintImpactSheet);
    b.SheetSlot(77, "vfx_enemy_bullet_impact", 384, 384, {3072, 3072, 512, 512}, {{"row 0", 0, 6}, {"row 2", 12, 6}},
                PaintImpactSheet);
    // 110-pixel cells for the 160-unit explosion, the most frequent large effect.
    b.SheetSlot(75, "vfx_explosion", 1536, 1536, {7168, 7168, 512, 512}, {{"row 0", 0, 14}, {"row 3", 42, 14}},
                PaintExplosionSheet);
    // A 3 x 3 grid whose nine cells are all in use, each 80 pixels wide as generated.
    b.SheetSlot(72, "vfx_remains_shot", 240, 240, {768, 768, 256, 256}, {{"remains", 0, 9}}, PaintRemainsSheet);
    b.SheetSlot(73, "vfx_remains_slash", 240, 240, {768, 768, 256, 256}, {{"remains", 0, 9}}, PaintRemainsSheet);
}

// Mixes three kinds of entry: buttons that take three ids each, sheets, and single pictures.
// Painters named more than once, such as PaintLabel, PaintCheckbox and PaintTitleCard, tell their
// slots apart by id.
void AddInterface(Builder& b)
{
    b.Button(33, "credits");
    b.Button(36, "resume");
    b.Button(39, "controls");
    b.Button(42, "main_menu");
    b.Button(45, "new_game");
    b.Button(48, "quit");
    b.Button(51, "confirm");
    b.Button(54, "cancel");
    b.Button(130, "options");
    b.Button(133, "restart");
    b.Button(199, "back");
    b.Still(57, "confirm_panel", 540, 300, PaintConfirmPanel);
    // The 91 frames are one full turn. The same number stands in EmblemCell, where it sets the
    // angle per frame, and in PaintEmblemSheet, so all three must change together.
    b.SheetSlot(62, "menu_emblem_sheet", 2000, 2000, {2560, 2560, 256, 256}, {{"turn", 0, 91}}, PaintEmblemSheet);
    b.Still(63, "title_logo", 960, 320, PaintLogo);
    b.SheetSlot(64, "hud_health_pips", 640, 192, {1280, 384, 128, 128}, {{"break", 0, 29}}, PaintPipSheet);
    b.Still(65, "hud_health_frame", 640, 160, PaintHealthFrame);
    b.SheetSlot(66, "digits_sheet", 512, 512, {1024, 1024, 256, 256}, {{"digits", 0, 11}}, PaintDigitSheet);
    b.Still(71, "pause_backdrop", 400, 240, PaintPauseVeil);
    // Ten columns, so the crosshair at cell 20 opens the third row. Cells 13 to 19 belong to
    // neither animation.
    b.SheetSlot(76, "cursor_sheet", 480, 480, {640, 640, 64, 64},
                {{"pointer click", 0, 13}, {"crosshair click", 20, 6}}, PaintCursorSheet);
    b.Still(85, "label_score", 384, 128, PaintLabel);
    b.Still(145, "label_full_screen", 640, 128, PaintLabel);
    b.Still(152, "label_all_sound", 640, 128, PaintLabel);
    b.Still(153, "label_music", 640, 128, PaintLabel);
    b.Still(129, "hud_damage_vignette", 400, 240, PaintDamageVignette);
    b.Still(136, "checkbox_ticked", 128, 128, PaintCheckbox);
    b.Still(137, "checkbox_empty", 128, 128, PaintCheckbox);
    b.Still(138, "checkbox_empty_highlight", 128, 128, PaintCheckbox);
    b.Still(127, "exit_marker", 384, 256, PaintExitMarker);
    b.Still(117, "pickup_single_shot", 256, 256, PaintPickup);
    b.Still(119, "pickup_spread_shot", 256, 256, PaintPickup);
    // PaintTitleCard tests for id 196 and takes the text for the other cards from slot.id - 208,
    // so ids 209 to 213 must keep this order.
    b.Still(196, "caption_area_clear", kQuickW, kQuickH, PaintTitleCard);
    b.Still(209, "title_tutorial", kQuickW, kQuickH, PaintTitleCard);
    b.Still(210, "title_simple_hallway", kQuickW, kQuickH, PaintTitleCard);
    b.Still(211, "title_reception", kQuickW, kQuickH, PaintTitleCard);
    b.Still(212, "title_final_hall", kQuickW, kQuickH, PaintTitleCard);
    b.Still(213, "title_boss_arena", kQuickW, kQuickH, PaintTitleCard);
}

// These 28 pictures share PaintScreen and differ in id and name; nine of them come out at the
// smaller size. The ids are written as text so that a plain array of string pairs can hold both
// columns, and std::stoi turns them back into numbers, throwing if one does not start with a
// number.
void AddScreens(Builder& b)
{
    const char* names[][2] = {
        {"60", "screen_controls"},        {"61", "screen_credits"},       {"67", "splash_studio"},
        {"68", "splash_loading_copy"},    {"69", "screen_new_menu"},      {"70", "screen_death"},
        {"74", "splash_engine"},          {"164", "intro_castle_night"},  {"165", "intro_rift_opens"},
        {"166", "intro_wizard_descends"}, {"167", "intro_relic_stolen"},  {"168", "intro_knight_rises"},
        {"169", "intro_wizard_escapes"},  {"170", "intro_facility"},      {"171", "intro_robot_eye"},
        {"172", "intro_robots_turn"},     {"173", "intro_shield_up"},     {"174", "intro_sword_cut"},
        {"175", "intro_power_up"},        {"176", "intro_corridor_shot"}, {"177", "intro_reception_hall"},
        {"178", "intro_sentinel_wakes"},  {"179", "intro_beam"},          {"180", "intro_wizard_waits"},
        {"181", "intro_face_off"},        {"182", "intro_title"},         {"197", "screen_win"},
        {"198", "screen_options"}};
    for (auto& n : names) {
        const int id = std::stoi(n[0]);
        const bool quick = IsQuickIntroPicture(id);
        b.Still(id, n[1], quick ? kQuickW : kScreenW, quick ? kQuickH : kScreenH, PaintScreen);
    }
}

void AddLevels(Builder& b)
{
    // The fields follow the order of the parameters of Still, to which the loop below hands them
    // one by one.
    struct Item {
        int id;
        const char* name;
        int w, h;
        Painter p;
    };
    // The order of the rows has no effect, since Still places each by id; 214 can therefore stand
    // among the walls. The ids skipped here, 85, 117 and 119, are taken by the score label and the
    // two pickups in AddInterface.
    const Item items[] = {
        {11, "spawner_hatch", 256, 256, PaintProp},
        {13, "floor_tutorial", 512, 512, PaintFloor},
        {14, "floor_hallway_runner", 768, 192, PaintFloor},
        {15, "floor_hallway_room", 512, 512, PaintFloor},
        {16, "floor_reception", 512, 512, PaintFloor},
        {17, "rug_reception", 512, 256, PaintFloor},
        {18, "floor_final_hall", 512, 512, PaintFloor},
        {19, "runner_final_hall", 768, 192, PaintFloor},
        {20, "decal_arena_rune_circle", 512, 512, PaintFloor},
        {21, "wall_tutorial", 768, 96, PaintWall},
        {22, "wall_hallway", 768, 96, PaintWall},
        {23, "wall_reception", 768, 96, PaintWall},
        {24, "wall_final_hall", 768, 96, PaintWall},
        {25, "wall_boss_arena", 768, 96, PaintWall},
        {26, "wall_short", 512, 256, PaintWall},
        {27, "wall_block", 256, 256, PaintWall},
        {28, "wall_glass", 768, 96, PaintWall},
        {29, "door_sliding_closed", 512, 256, PaintWall},
        {30, "door_open_frame", 512, 256, PaintWall},
        {31, "door_blast", 512, 256, PaintWall},
        {32, "gate_laser_enemy_only", 768, 192, PaintWall},
        {214, "prop_arena_gate_frame", 576, 192, PaintWall},
        {82, "decal_hazard_stripes", 512, 128, PaintProp},
        {83, "decal_guide_arrow", 256, 128, PaintProp},
        {84, "sign_tutorial_move", 512, 128, PaintProp},
        {86, "sign_tutorial_aim", 512, 128, PaintProp},
        {87, "sign_tutorial_sword", 512, 128, PaintProp},
        {88, "sign_tutorial_fire", 512, 128, PaintProp},
        {89, "sign_tutorial_pause", 512, 128, PaintProp},
        {90, "sign_tutorial_pickup", 512, 128, PaintProp},
        {91, "sign_tutorial_exit", 512, 128, PaintProp},
        {92, "prop_reception_desk", 576, 192, PaintProp},
        {93, "prop_office_desk", 384, 192, PaintProp},
        {94, "prop_round_table", 384, 384, PaintProp},
        {95, "prop_conference_table", 576, 192, PaintProp},
        {96, "prop_office_chair", 192, 192, PaintProp},
        {97, "prop_sofa", 384, 192, PaintProp},
        {98, "prop_console_static", 384, 192, PaintProp},
        {99, "prop_server_rack_static", 192, 384, PaintProp},
        {100, "prop_pillar_round", 192, 192, PaintProp},
        {101, "prop_pillar_square", 192, 192, PaintProp},
        {102, "prop_plant_small", 192, 192, PaintProp},
        {103, "prop_planter_box", 384, 192, PaintProp},
        {104, "prop_tree_potted", 384, 384, PaintProp},
        {105, "prop_crate", 192, 192, PaintProp},
        {106, "prop_canister", 192, 192, PaintProp},
        {107, "decal_floor_cables", 768, 192, PaintProp},
        {108, "decal_floor_vent", 192, 192, PaintProp},
        {109, "decal_light_pool", 256, 256, PaintProp},
        {110, "decal_shadow_blob", 128, 128, PaintProp},
        {111, "decal_robot_debris", 192, 192, PaintProp},
        {112, "decal_scorch", 192, 192, PaintProp},
        {113, "prop_water_cooler", 192, 192, PaintProp},
        {114, "prop_bench", 576, 192, PaintProp},
        {115, "prop_filing_cabinet", 384, 192, PaintProp},
        {116, "prop_tablet_dock", 192, 192, PaintProp},
        {118, "decal_pickup_pad", 192, 192, PaintProp},
        {120, "decal_reception_sign", 576, 192, PaintProp},
        {121, "decal_facility_emblem", 512, 512, PaintProp},
        {122, "prop_sentinel_dais", 512, 512, PaintProp},
        {123, "prop_pillar_final_hall", 192, 192, PaintProp},
        {124, "prop_arcane_pylon", 384, 384, PaintProp},
        {125, "prop_crystal_cluster", 384, 384, PaintProp},
        {126, "prop_rubble", 384, 192, PaintProp},
    };
    for (const Item& i : items)
        b.Still(i.id, i.name, i.w, i.h, i.p);

    // square and small have 10 x 10 cells, enough for 91 frames; wide has 20 x 6, enough for 101.
    const Sheet square{2560, 2560, 256, 256}, small{1950, 1900, 195, 190}, wide{7960, 2412, 398, 402};
    // The animated props stand 120 to 220 units across in the levels: 128-pixel and 117 x 114-pixel
    // cells keep them near one unit per texel. The floor fan, the smallest, has 94 x 91-pixel cells.
    b.SheetSlot(79, "prop_console_anim", 1280, 1280, square, {{"loop", 0, 46}}, PaintPropSheet);
    b.SheetSlot(80, "prop_server_rack_anim", 1280, 1280, square, {{"loop", 0, 46}}, PaintPropSheet);
    b.SheetSlot(81, "prop_hologram_anim", 1280, 1280, square, {{"loop", 0, 91}}, PaintPropSheet);
    // The position in this array gives the id, 202 for the first to 206 for the last, so
    // reordering the names would move them to other slots. The loop's limit of 5 must match the
    // length.
    const char* smallNames[] = {"prop_palm_anim", "prop_fern_anim", "prop_floor_fan_anim", "prop_fountain_anim",
                                "prop_charging_pod_anim"};
    for (int i = 0; i < 5; ++i) {
        // True for i = 2, the floor fan. Its sheet has scale 0.48, against 0.6 for the other four,
        // on both axes.
        const bool fan = 202 + i == 204;
        b.SheetSlot(202 + i, smallNames[i], fan ? 936 : 1170, fan ? 912 : 1140, small, {{"loop", 0, 91}},
                    PaintPropSheet);
    }
    // A quarter of the nominal size, which makes each cell 99.5 x 100.5 pixels; EachCell works in
    // doubles, so cells may start between pixels.
    b.SheetSlot(207, "prop_holo_table_anim", 1990, 603, wide, {{"loop", 0, 101}}, PaintPropSheet);
    b.SheetSlot(208, "prop_energy_pylon_anim", 1990, 603, wide, {{"loop", 0, 101}}, PaintPropSheet);
}

}  // namespace

// The Add functions claim separate ids, so their order does not affect the result. The Builder has
// to exist first, because its constructor supplies the defaults they overwrite.
std::vector<Slot> BuildSlots()
{
    Builder b;
    b.Still(0, "blank_transparent", 4, 4, PaintTransparent);
    AddCharacters(b);
    AddBoss(b);
    AddEffects(b);
    AddInterface(b);
    AddScreens(b);
    AddLevels(b);
    return b.slots;
}

// Returns five entries: the loading screen, its dot and three icon sizes. Their ids are negative
// and so cannot be mistaken for table positions; they must not go through Builder, which uses ids
// as indexes. The sheet and animations keep their empty defaults.
std::vector<Slot> BuildExtras()
{
    std::vector<Slot> extras(2);
    extras[0].id = -102;
    extras[0].name = "load";
    extras[0].w = 1600;
    extras[0].h = 900;
    extras[0].paint = PaintScreen;
    extras[0].file = "images/assets/screens/load.png";
    extras[1].id = -103;
    extras[1].name = "dot";
    extras[1].w = 64;
    extras[1].h = 64;
    extras[1].paint = PaintLoadingDot;
    extras[1].file = "images/assets/screens/dot.png";
    // The desktop icons, laid out as the hicolor theme wants them; installed outside the content folder.
    int id = -104;
    // The ids count down with the sizes: 64 gets -104, 128 gets -105 and 256 gets -106. The first
    // path is images/icons/hicolor/64x64/apps/vaelmark.png.
    for (int size : {64, 128, 256}) {
        Slot icon;
        icon.id = id--;
        icon.name = "icon" + std::to_string(size);
        icon.w = icon.h = size;
        icon.paint = PaintEmblemIcon;
        icon.file = "images/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/vaelmark.png";
        extras.push_back(icon);
    }
    return extras;
}

// Draws nothing, so the picture stays as the surface was handed over. The casts keep the compiler
// from warning about unused parameters.
PAINTER(PaintTransparent) { (void)cr, (void)slot, (void)w, (void)h; }
// Covers the whole picture with opaque white, whatever its size.
PAINTER(PaintWhite)
{
    (void)slot;
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}
// As PaintWhite, but black; the alpha of 1 is what separates it from an empty picture.
PAINTER(PaintBlack)
{
    (void)slot;
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, {0, 0, 0, 1});
    cairo_fill(cr);
}
