// Every painter of the table, grouped by the file that draws it.
#pragma once

#include "slots.h"

#define PAINTER(name) void name(cairo_t* cr, const Slot& slot, int w, int h)

// Blank, unused and plain colour slots (table.cpp).
PAINTER(paintTransparent);
PAINTER(paintWhite);
PAINTER(paintBlack);

// characters.cpp
PAINTER(paintKnightSheet);
PAINTER(paintDroidSheet);
PAINTER(paintGuardSheet);

// boss.cpp
PAINTER(paintWizardSheet);  // 139-144, 146, 159 by id
PAINTER(paintWizardFireball);
PAINTER(paintSentinelSheet);  // 160-163 by id
PAINTER(paintChargedBeam);
PAINTER(paintArenaFloor);  // 216

// effects.cpp
PAINTER(paintPlayerBullet);
PAINTER(paintEnemyBullet);
PAINTER(paintSeal);
PAINTER(paintPlaceholder);
PAINTER(paintSwordStroke);
PAINTER(paintWizardLightning);  // 149, 150
PAINTER(paintEnemySlash);
PAINTER(paintShield);
PAINTER(paintParticle);  // 12, 155, 184, 186, 187, 191, 194 by id
PAINTER(paintMuzzleSheet);  // 58, 78
PAINTER(paintImpactSheet);  // 59, 77
PAINTER(paintExplosionSheet);
PAINTER(paintRemainsSheet);  // 72, 73
PAINTER(paintLoadingDot);

// ui.cpp
PAINTER(paintButton);
PAINTER(paintConfirmPanel);
PAINTER(paintEmblemSheet);
PAINTER(paintEmblemIcon);
PAINTER(paintLogo);
PAINTER(paintPipSheet);
PAINTER(paintHealthFrame);
PAINTER(paintDigitSheet);
PAINTER(paintPauseVeil);
PAINTER(paintCursorSheet);
PAINTER(paintLabel);  // 85, 145, 152, 153
PAINTER(paintDamageVignette);
PAINTER(paintCheckbox);  // 136, 137, 138
PAINTER(paintExitMarker);
PAINTER(paintPickup);  // 117, 119
PAINTER(paintTitleCard);  // 196, 209-213

// screens.cpp
PAINTER(paintScreen);  // 60, 61, 67-70, 74, 164-182, 197, 198 and load.png by id

// level.cpp
PAINTER(paintFloor);  // 13-20
PAINTER(paintWall);  // 21-32, 214
PAINTER(paintProp);  // 82-126 (content choices)
PAINTER(paintPropSheet);  // 79-81, 202-208
