// Every painter of the table, grouped by the file that draws it.
#pragma once

#include "slots.h"

#define PAINTER(name) void name(cairo_t* cr, const Slot& slot, int w, int h)

// Blank, unused and plain colour slots (table.cpp).
PAINTER(PaintTransparent);
PAINTER(PaintWhite);
PAINTER(PaintBlack);

// characters.cpp
PAINTER(PaintKnightSheet);
PAINTER(PaintDroidSheet);
PAINTER(PaintGuardSheet);

// boss.cpp
PAINTER(PaintWizardSheet);  // 139-144, 146, 159 by id
PAINTER(PaintWizardFireball);
PAINTER(PaintSentinelSheet);  // 160-163 by id
PAINTER(PaintChargedBeam);
PAINTER(PaintArenaFloor);  // 216

// effects.cpp
PAINTER(PaintPlayerBullet);
PAINTER(PaintEnemyBullet);
PAINTER(PaintSeal);
PAINTER(PaintPlaceholder);
PAINTER(PaintSwordStroke);
PAINTER(PaintWizardLightning);  // 149, 150
PAINTER(PaintEnemySlash);
PAINTER(PaintShield);
PAINTER(PaintParticle);     // 12, 155, 184, 186, 187, 191, 194 by id
PAINTER(PaintMuzzleSheet);  // 58, 78
PAINTER(PaintImpactSheet);  // 59, 77
PAINTER(PaintExplosionSheet);
PAINTER(PaintRemainsSheet);  // 72, 73
PAINTER(PaintLoadingDot);

// ui.cpp
PAINTER(PaintButton);
PAINTER(PaintConfirmPanel);
PAINTER(PaintEmblemSheet);
PAINTER(PaintEmblemIcon);
PAINTER(PaintLogo);
PAINTER(PaintPipSheet);
PAINTER(PaintHealthFrame);
PAINTER(PaintDigitSheet);
PAINTER(PaintPauseVeil);
PAINTER(PaintCursorSheet);
PAINTER(PaintLabel);  // 85, 145, 152, 153
PAINTER(PaintDamageVignette);
PAINTER(PaintCheckbox);  // 136, 137, 138
PAINTER(PaintExitMarker);
PAINTER(PaintPickup);     // 117, 119
PAINTER(PaintTitleCard);  // 196, 209-213

// screens.cpp
PAINTER(PaintScreen);  // 60, 61, 67-70, 74, 164-182, 197, 198 and load.png by id

// level.cpp
PAINTER(PaintFloor);      // 13-20
PAINTER(PaintWall);       // 21-32, 214
PAINTER(PaintProp);       // 82-126 (content choices)
PAINTER(PaintPropSheet);  // 79-81, 202-208
