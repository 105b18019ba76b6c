#include <string>
#include <cstdio>

#include "canvas.h"
#include "painters.h"

namespace {

struct Builder {
  std::vector<Slot> slots;
  Builder() : slots(kSlotCount) {
    for (int i = 0; i < kSlotCount; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "unused_%03d", i);
      still(i, name, 4, 4, paintTransparent);
    }
  }
  Slot& still(int id, const std::string& name, int w, int h, Painter p) {
    Slot& s = slots[id];
    s.id = id;
    s.name = name;
    s.w = w;
    s.h = h;
    s.sheet = Sheet{};
    s.anims.clear();
    s.paint = p;
    char file[96];
    std::snprintf(file, sizeof file, "images/textures/%03d_%s.png", id, name.c_str());
    s.file = file;
    return s;
  }
  Slot& sheet(int id, const std::string& name, int w, int h, Sheet g, std::vector<Anim> anims,
              Painter p) {
    Slot& s = still(id, name, w, h, p);
    s.sheet = g;
    s.anims = std::move(anims);
    return s;
  }
  void button(int first, const std::string& name) {
    still(first, "btn_" + name + "_normal", 480, 160, paintButton);
    still(first + 1, "btn_" + name + "_hover", 480, 160, paintButton);
    still(first + 2, "btn_" + name + "_pressed", 480, 160, paintButton);
  }
};

// Full-screen pictures are generated at 1280 x 720: the table's memory budget cannot hold 34
// pictures at 1600 x 900 beside the 176-pixel cells of the three character sheets.
constexpr int kScreenW = 1280, kScreenH = 720;
// Pictures on screen for half a second or less, and the mostly transparent word cards, are
// generated at 960 x 540 to stay inside the budget.
constexpr int kQuickW = 960, kQuickH = 540;
bool isQuickIntroPicture(int id) {
  for (int q : {165, 169, 171, 172, 173, 175, 176, 178, 179})
    if (q == id) return true;
  return false;
}

void addCharacters(Builder& b) {
  // 176-pixel cells: the characters are drawn 200 units tall, a little over one unit per texel, which
  // leaves the budget room for the animated props at their full size.
  const Sheet grid{5120, 5120, 256, 256};
  b.sheet(1, "player_knight_sheet", 3520, 3520, grid,
          {{"idle", 186, 1}, {"walk", 186, 30}, {"sword", 170, 16}, {"shot", 164, 6},
           {"hurt", 148, 16}, {"death", 16, 101}},
          paintKnightSheet);
  const std::vector<Anim> enemy{{"idle", 0, 1},  {"walk", 0, 41},   {"sword", 57, 16},
                                {"shot", 130, 25}, {"hurt/death", 41, 16}};
  b.sheet(5, "enemy_droid_sheet", 3520, 3520, grid, enemy, paintDroidSheet);
  b.sheet(6, "enemy_guard_sheet", 3520, 3520, grid, enemy, paintGuardSheet);
}

void addBoss(Builder& b) {
  // The bosses are drawn one world unit per nominal sheet pixel, so half the nominal size is two
  // units per texel. Sizes keep the nominal ratio exactly. Where the budget runs short the sheets
  // shown briefly give way: the death (once), the warps, and the hurt sheet of the sentinel, whose
  // ratio allows only a third or two thirds; the beam is the sentinel's rarer attack.
  b.sheet(139, "wizard_fireball_sheet", 2048, 512, {4096, 1024, 229, 217}, {{"fireball", 0, 41}},
          paintWizardSheet);
  b.sheet(140, "wizard_walk_sheet", 2048, 512, {4096, 1024, 241, 199}, {{"walk", 0, 61}},
          paintWizardSheet);
  b.sheet(141, "wizard_hurt_sheet", 2048, 512, {4096, 1024, 257, 222}, {{"hurt", 0, 31}},
          paintWizardSheet);
  b.sheet(142, "wizard_warp_out_sheet", 1536, 384, {4096, 1024, 239, 214}, {{"warp out", 0, 55}},
          paintWizardSheet);
  b.sheet(143, "wizard_warp_in_sheet", 1536, 384, {4096, 1024, 267, 255}, {{"warp in", 0, 46}},
          paintWizardSheet);
  b.sheet(144, "wizard_lightning_sheet", 2048, 1024, {4096, 2048, 252, 225}, {{"lightning", 0, 71}},
          paintWizardSheet);
  b.sheet(146, "wizard_entrance_sheet", 2048, 3888, {4096, 7776, 466, 479}, {{"entrance", 0, 121}},
          paintWizardSheet);
  b.sheet(159, "wizard_death_sheet", 1446, 2145, {3856, 5720, 482, 440}, {{"death", 0, 100}},
          paintWizardSheet);
  b.still(149, "wizard_lightning_bolt_a", 140, 600, paintWizardLightning);
  b.still(150, "wizard_lightning_bolt_b", 140, 600, paintWizardLightning);
  b.still(154, "wizard_fireball", 200, 296, paintWizardFireball);
  b.sheet(160, "sentinel_light_bolt_sheet", 4050, 1575, {8100, 3150, 540, 450}, {{"bolt", 0, 101}},
          paintSentinelSheet);
  b.sheet(161, "sentinel_beam_sheet", 3240, 1856, {8100, 4640, 540, 464}, {{"beam", 0, 141}},
          paintSentinelSheet);
  b.sheet(162, "sentinel_hurt_sheet", 2675, 432, {8025, 1296, 535, 432}, {{"hurt", 0, 31}},
          paintSentinelSheet);
  b.sheet(163, "sentinel_idle_sheet", 3927, 1155, {7854, 2310, 561, 462}, {{"idle", 0, 61}},
          paintSentinelSheet);
  b.still(217, "sentinel_charged_beam", 512, 256, paintChargedBeam);
  // The arena floor is 8000 x 4000 units: four units per texel at 2000 x 1000.
  b.still(216, "floor_boss_arena", 2048, 1024, paintArenaFloor);
}

void addEffects(Builder& b) {
  b.still(2, "player_bullet", 128, 128, paintPlayerBullet);
  b.still(3, "arena_seal_barrier", 512, 128, paintSeal);
  b.still(4, "placeholder_missing", 256, 256, paintPlaceholder);
  b.still(7, "player_sword_slash", 512, 256, paintSwordStroke);
  b.still(8, "enemy_sword_slash", 256, 256, paintEnemySlash);
  b.still(9, "enemy_bullet", 128, 128, paintEnemyBullet);
  b.still(10, "shield", 256, 256, paintShield);
  b.still(12, "particle_soft_dot", 128, 128, paintParticle);
  b.still(155, "particle_hurt_spark", 64, 64, paintParticle);
  b.still(184, "particle_powerup_sparkle", 128, 128, paintParticle);
  b.still(186, "particle_swirl_out", 128, 128, paintParticle);
  b.still(187, "particle_swirl_in", 128, 128, paintParticle);
  b.still(191, "particle_ring", 128, 128, paintParticle);
  b.still(194, "particle_explosion_spark", 64, 64, paintParticle);
  b.still(128, "flash_white", 16, 16, paintWhite);
  b.still(151, "black", 16, 16, paintBlack);
  b.sheet(58, "vfx_player_muzzle_flash", 640, 640, {5120, 5120, 512, 512}, {{"row 0", 0, 6}, {"row 9", 90, 6}},
          paintMuzzleSheet);
  b.sheet(78, "vfx_enemy_muzzle_flash", 448, 448, {3585, 3585, 512, 512}, {{"row 0", 0, 7}, {"row 4", 28, 7}},
          paintMuzzleSheet);
  b.sheet(59, "vfx_bullet_impact", 384, 384, {3072, 3072, 512, 512}, {{"row 0", 0, 6}, {"wall row 4", 24, 6}},
          paintImpactSheet);
  b.sheet(77, "vfx_enemy_bullet_impact", 384, 384, {3072, 3072, 512, 512}, {{"row 0", 0, 6}, {"row 2", 12, 6}},
          paintImpactSheet);
  // 110-pixel cells for the 160-unit explosion, the most frequent large effect.
  b.sheet(75, "vfx_explosion", 1536, 1536, {7168, 7168, 512, 512}, {{"row 0", 0, 14}, {"row 3", 42, 14}},
          paintExplosionSheet);
  b.sheet(72, "vfx_remains_shot", 240, 240, {768, 768, 256, 256}, {{"remains", 0, 9}}, paintRemainsSheet);
  b.sheet(73, "vfx_remains_slash", 240, 240, {768, 768, 256, 256}, {{"remains", 0, 9}}, paintRemainsSheet);
}

void addInterface(Builder& b) {
  b.button(33, "credits");
  b.button(36, "resume");
  b.button(39, "controls");
  b.button(42, "main_menu");
  b.button(45, "new_game");
  b.button(48, "quit");
  b.button(51, "confirm");
  b.button(54, "cancel");
  b.button(130, "options");
  b.button(133, "restart");
  b.button(199, "back");
  b.still(57, "confirm_panel", 540, 300, paintConfirmPanel);
  b.sheet(62, "menu_emblem_sheet", 2000, 2000, {2560, 2560, 256, 256}, {{"turn", 0, 91}}, paintEmblemSheet);
  b.still(63, "title_logo", 960, 320, paintLogo);
  b.sheet(64, "hud_health_pips", 640, 192, {1280, 384, 128, 128}, {{"break", 0, 29}}, paintPipSheet);
  b.still(65, "hud_health_frame", 640, 160, paintHealthFrame);
  b.sheet(66, "digits_sheet", 512, 512, {1024, 1024, 256, 256}, {{"digits", 0, 11}}, paintDigitSheet);
  b.still(71, "pause_backdrop", 400, 240, paintPauseVeil);
  b.sheet(76, "cursor_sheet", 480, 480, {640, 640, 64, 64},
          {{"pointer click", 0, 13}, {"crosshair click", 20, 6}}, paintCursorSheet);
  b.still(85, "label_score", 384, 128, paintLabel);
  b.still(145, "label_full_screen", 640, 128, paintLabel);
  b.still(152, "label_all_sound", 640, 128, paintLabel);
  b.still(153, "label_music", 640, 128, paintLabel);
  b.still(129, "hud_damage_vignette", 400, 240, paintDamageVignette);
  b.still(136, "checkbox_ticked", 128, 128, paintCheckbox);
  b.still(137, "checkbox_empty", 128, 128, paintCheckbox);
  b.still(138, "checkbox_empty_highlight", 128, 128, paintCheckbox);
  b.still(127, "exit_marker", 384, 256, paintExitMarker);
  b.still(117, "pickup_single_shot", 256, 256, paintPickup);
  b.still(119, "pickup_spread_shot", 256, 256, paintPickup);
  b.still(196, "caption_area_clear", kQuickW, kQuickH, paintTitleCard);
  b.still(209, "title_tutorial", kQuickW, kQuickH, paintTitleCard);
  b.still(210, "title_simple_hallway", kQuickW, kQuickH, paintTitleCard);
  b.still(211, "title_reception", kQuickW, kQuickH, paintTitleCard);
  b.still(212, "title_final_hall", kQuickW, kQuickH, paintTitleCard);
  b.still(213, "title_boss_arena", kQuickW, kQuickH, paintTitleCard);
}

void addScreens(Builder& b) {
  const char* names[][2] = {{"60", "screen_controls"},   {"61", "screen_credits"},
                            {"67", "splash_studio"},     {"68", "splash_loading_copy"},
                            {"69", "screen_new_menu"},   {"70", "screen_death"},
                            {"74", "splash_engine"},     {"164", "intro_castle_night"},
                            {"165", "intro_rift_opens"}, {"166", "intro_wizard_descends"},
                            {"167", "intro_relic_stolen"}, {"168", "intro_knight_rises"},
                            {"169", "intro_wizard_escapes"}, {"170", "intro_facility"},
                            {"171", "intro_robot_eye"},  {"172", "intro_robots_turn"},
                            {"173", "intro_shield_up"},  {"174", "intro_sword_cut"},
                            {"175", "intro_power_up"},   {"176", "intro_corridor_shot"},
                            {"177", "intro_reception_hall"}, {"178", "intro_sentinel_wakes"},
                            {"179", "intro_beam"},       {"180", "intro_wizard_waits"},
                            {"181", "intro_face_off"},   {"182", "intro_title"},
                            {"197", "screen_win"},       {"198", "screen_options"}};
  for (auto& n : names) {
    const int id = std::stoi(n[0]);
    const bool quick = isQuickIntroPicture(id);
    b.still(id, n[1], quick ? kQuickW : kScreenW, quick ? kQuickH : kScreenH, paintScreen);
  }
}

void addLevels(Builder& b) {
  struct Item {
    int id;
    const char* name;
    int w, h;
    Painter p;
  };
  const Item items[] = {
      {11, "spawner_hatch", 256, 256, paintProp},
      {13, "floor_tutorial", 512, 512, paintFloor},
      {14, "floor_hallway_runner", 768, 192, paintFloor},
      {15, "floor_hallway_room", 512, 512, paintFloor},
      {16, "floor_reception", 512, 512, paintFloor},
      {17, "rug_reception", 512, 256, paintFloor},
      {18, "floor_final_hall", 512, 512, paintFloor},
      {19, "runner_final_hall", 768, 192, paintFloor},
      {20, "decal_arena_rune_circle", 512, 512, paintFloor},
            {21, "wall_tutorial", 768, 96, paintWall},
      {22, "wall_hallway", 768, 96, paintWall},
      {23, "wall_reception", 768, 96, paintWall},
      {24, "wall_final_hall", 768, 96, paintWall},
      {25, "wall_boss_arena", 768, 96, paintWall},
      {26, "wall_short", 512, 256, paintWall},
      {27, "wall_block", 256, 256, paintWall},
      {28, "wall_glass", 768, 96, paintWall},
      {29, "door_sliding_closed", 512, 256, paintWall},
      {30, "door_open_frame", 512, 256, paintWall},
      {31, "door_blast", 512, 256, paintWall},
      {32, "gate_laser_enemy_only", 768, 192, paintWall},
      {214, "prop_arena_gate_frame", 576, 192, paintWall},
      {82, "decal_hazard_stripes", 512, 128, paintProp},
      {83, "decal_guide_arrow", 256, 128, paintProp},
      {84, "sign_tutorial_move", 512, 128, paintProp},
      {86, "sign_tutorial_aim", 512, 128, paintProp},
      {87, "sign_tutorial_sword", 512, 128, paintProp},
      {88, "sign_tutorial_fire", 512, 128, paintProp},
      {89, "sign_tutorial_pause", 512, 128, paintProp},
      {90, "sign_tutorial_pickup", 512, 128, paintProp},
      {91, "sign_tutorial_exit", 512, 128, paintProp},
      {92, "prop_reception_desk", 576, 192, paintProp},
      {93, "prop_office_desk", 384, 192, paintProp},
      {94, "prop_round_table", 384, 384, paintProp},
      {95, "prop_conference_table", 576, 192, paintProp},
      {96, "prop_office_chair", 192, 192, paintProp},
      {97, "prop_sofa", 384, 192, paintProp},
      {98, "prop_console_static", 384, 192, paintProp},
      {99, "prop_server_rack_static", 192, 384, paintProp},
      {100, "prop_pillar_round", 192, 192, paintProp},
      {101, "prop_pillar_square", 192, 192, paintProp},
      {102, "prop_plant_small", 192, 192, paintProp},
      {103, "prop_planter_box", 384, 192, paintProp},
      {104, "prop_tree_potted", 384, 384, paintProp},
      {105, "prop_crate", 192, 192, paintProp},
      {106, "prop_canister", 192, 192, paintProp},
      {107, "decal_floor_cables", 768, 192, paintProp},
      {108, "decal_floor_vent", 192, 192, paintProp},
      {109, "decal_light_pool", 256, 256, paintProp},
      {110, "decal_shadow_blob", 128, 128, paintProp},
      {111, "decal_robot_debris", 192, 192, paintProp},
      {112, "decal_scorch", 192, 192, paintProp},
      {113, "prop_water_cooler", 192, 192, paintProp},
      {114, "prop_bench", 576, 192, paintProp},
      {115, "prop_filing_cabinet", 384, 192, paintProp},
      {116, "prop_tablet_dock", 192, 192, paintProp},
      {118, "decal_pickup_pad", 192, 192, paintProp},
      {120, "decal_reception_sign", 576, 192, paintProp},
      {121, "decal_facility_emblem", 512, 512, paintProp},
      {122, "prop_sentinel_dais", 512, 512, paintProp},
      {123, "prop_pillar_final_hall", 192, 192, paintProp},
      {124, "prop_arcane_pylon", 384, 384, paintProp},
      {125, "prop_crystal_cluster", 384, 384, paintProp},
      {126, "prop_rubble", 384, 192, paintProp},
  };
  for (const Item& i : items) b.still(i.id, i.name, i.w, i.h, i.p);

  const Sheet square{2560, 2560, 256, 256}, small{1950, 1900, 195, 190}, wide{7960, 2412, 398, 402};
  // The animated props stand 120 to 220 units across in the levels: 128-pixel and 117 x 114-pixel
  // cells keep them near one unit per texel. The floor fan, the smallest, has 94 x 91-pixel cells.
  b.sheet(79, "prop_console_anim", 1280, 1280, square, {{"loop", 0, 46}}, paintPropSheet);
  b.sheet(80, "prop_server_rack_anim", 1280, 1280, square, {{"loop", 0, 46}}, paintPropSheet);
  b.sheet(81, "prop_hologram_anim", 1280, 1280, square, {{"loop", 0, 91}}, paintPropSheet);
  const char* smallNames[] = {"prop_palm_anim", "prop_fern_anim", "prop_floor_fan_anim",
                              "prop_fountain_anim", "prop_charging_pod_anim"};
  for (int i = 0; i < 5; ++i) {
    const bool fan = 202 + i == 204;
    b.sheet(202 + i, smallNames[i], fan ? 936 : 1170, fan ? 912 : 1140, small, {{"loop", 0, 91}},
            paintPropSheet);
  }
  b.sheet(207, "prop_holo_table_anim", 1990, 603, wide, {{"loop", 0, 101}}, paintPropSheet);
  b.sheet(208, "prop_energy_pylon_anim", 1990, 603, wide, {{"loop", 0, 101}}, paintPropSheet);
}

}  // namespace

std::vector<Slot> buildSlots() {
  Builder b;
  b.still(0, "blank_transparent", 4, 4, paintTransparent);
  addCharacters(b);
  addBoss(b);
  addEffects(b);
  addInterface(b);
  addScreens(b);
  addLevels(b);
  return b.slots;
}

std::vector<Slot> buildExtras() {
  std::vector<Slot> extras(2);
  extras[0].id = -102;
  extras[0].name = "load";
  extras[0].w = 1600;
  extras[0].h = 900;
  extras[0].paint = paintScreen;
  extras[0].file = "images/assets/screens/load.png";
  extras[1].id = -103;
  extras[1].name = "dot";
  extras[1].w = 64;
  extras[1].h = 64;
  extras[1].paint = paintLoadingDot;
  extras[1].file = "images/assets/screens/dot.png";
  // The desktop icons, laid out as the hicolor theme wants them; installed outside the content folder.
  int id = -104;
  for (int size : {64, 128, 256}) {
    Slot icon;
    icon.id = id--;
    icon.name = "icon" + std::to_string(size);
    icon.w = icon.h = size;
    icon.paint = paintEmblemIcon;
    icon.file = "images/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/vaelmark.png";
    extras.push_back(icon);
  }
  return extras;
}

PAINTER(paintTransparent) { (void)cr, (void)slot, (void)w, (void)h; }
PAINTER(paintWhite) {
  (void)slot;
  cairo_rectangle(cr, 0, 0, w, h);
  setColor(cr, {1, 1, 1, 1});
  cairo_fill(cr);
}
PAINTER(paintBlack) {
  (void)slot;
  cairo_rectangle(cr, 0, 0, w, h);
  setColor(cr, {0, 0, 0, 1});
  cairo_fill(cr);
}
