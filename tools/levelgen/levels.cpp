// The five levels. Coordinates are world units, y up; walls are given by their centre lines, rooms by
// their inner faces where the comments say so. Each level has its own kit of pictures and its own tint.
#include <algorithm>
#include <utility>

#include "builder.h"

namespace levelgen {

namespace {

const Color kNoTint{};

}  // namespace

// A white training gallery of three bays, one below the other; every control is shown once and the
// exit at the bottom is open from the start.
Level Tutorial()
{
    Builder b("tutoriallevel.json", "");
    const Color post{0.92f, 0.96f, 1.0f, 1.0f};
    const Color passage{0.82f, 0.88f, 0.95f, 1.0f};
    const Color pool{0.8f, 0.95f, 1.0f, 1.0f};
    b.WallTrim(post);
    b.Backdrop(13, 1600, 1600, 1200, {0.2f, 0.24f, 0.3f, 1.0f});

    // Inner faces: x -600..600, y -1250..700; the exit passage x -220..220 runs down to -1560.
    b.Floor({-680, -1330, 680, 780}, 13, 800, 800);
    b.Floor({-300, -1640, 300, -1330}, 13, 600, 310, passage);

    // Bay 1: moving and aiming.
    b.Decal(109, 0, 470, 620, 620).color = pool;
    b.Decal(110, -470, 630, 300, 180);
    b.Decal(110, 470, 630, 300, 180);
    b.Decal(84, -300, 560, 400, 100);
    b.Decal(86, 300, 560, 400, 100);
    b.Decal(108, -540, 320, 90, 90);
    b.Decal(108, 540, 320, 90, 90);
    b.Decal(83, 0, 300, 160, 80, -kQuarterTurn);
    // Bay 2: the sword against two brawlers, and the pause key.
    const std::pair<float, float> kBrawlers[] = {{-240, -250}, {260, -280}};
    for (const auto& [x, y] : kBrawlers)
        b.Decal(109, x, y, 440, 440).color = pool;
    b.Decal(87, -300, 70, 400, 100);
    b.Decal(89, 300, 70, 400, 100);
    b.Decal(82, 0, -300, 400, 100);
    b.Decal(110, -560, -100, 180, 300);
    b.Decal(108, 540, -320, 90, 90);
    // Bay 3: the power-ups on their pads, and the way out.
    b.Decal(83, 0, -570, 160, 80, -kQuarterTurn);
    b.Decal(109, -320, -820, 420, 420).color = pool;
    b.Decal(109, 320, -820, 420, 420).color = pool;
    b.Decal(118, -320, -820, 130, 130);
    b.Decal(118, 320, -820, 130, 130);
    b.Decal(88, -320, -650, 400, 100);
    b.Decal(90, 320, -650, 400, 100);
    b.Decal(91, 0, -880, 400, 100);
    b.Decal(110, -560, -1000, 180, 300);
    b.Decal(110, 560, -1000, 180, 300);
    b.Decal(108, -480, -1180, 90, 90);
    b.Decal(108, 480, -1180, 90, 90);
    b.Decal(109, 0, -1160, 520, 520).color = pool;
    b.Decal(82, 0, -1250, 400, 100);
    b.Decal(109, 0, -1470, 420, 420).color = pool;
    b.Decal(83, 0, -1420, 160, 80, -kQuarterTurn);

    // Consoles along the walls.
    b.Solid(98, -470, 640, 240, 120);
    b.Solid(98, 470, 640, 240, 120);
    b.Solid(98, -560, -100, 240, 120, kQuarterTurn);
    b.Solid(98, -560, -1000, 240, 120, kQuarterTurn);
    b.Solid(98, 560, -1000, 240, 120, -kQuarterTurn);

    // Walls, the two bay dividers and the exit passage.
    b.WallH(-680, 680, 780, 160, 21);
    b.WallV(-1330, 780, -680, 160, 21);
    b.WallV(-1330, 780, 680, 160, 21);
    b.WallH(-680, -200, -1330, 160, 26, 2, post, Builder::kOpenEnd);
    b.WallH(200, 680, -1330, 160, 26, 2, post, Builder::kOpenStart);
    b.WallV(-1640, -1330, -300, 160, 26, 2, post);
    b.WallV(-1640, -1330, 300, 160, 26, 2, post);
    b.WallH(-300, 300, -1640, 160, 26, 2, post);
    for (float y : {200.0f, -450.0f}) {
        b.WallH(-680, -200, y, 100, 26, 2, post, Builder::kOpenEnd);
        b.WallH(200, 680, y, 100, 26, 2, post, Builder::kOpenStart);
        b.Post(-680, y, 200, post);
        b.Post(680, y, 200, post);
        b.Prop(30, 0, y, 400, 200);
    }
    for (float x : {-680.0f, 680.0f}) {
        b.Post(x, 780, 200, post);
        b.Post(x, -1330, 200, post);
    }
    b.Post(-300, -1330, 160, post);
    b.Post(300, -1330, 160, post);
    b.Post(-300, -1640, 200, post);
    b.Post(300, -1640, 200, post);
    b.Prop(30, 0, -1330, 400, 200);
    b.Prop(30, 0, -1640, 400, 200);

    b.PickUp(117, -320, -820);
    b.PickUp(119, 320, -820);
    // The brawlers stand still until the knight comes into their bay: from anywhere in the first bay
    // both are more than 500 away, from each sign of the second bay the nearer one is within 400.
    for (const auto& [x, y] : kBrawlers)
        b.Brawler(x, y, kHalfTurn).aggroRange = 400;
    b.Player(0, 500);
    return b.Finish();
}

// A long blue-lit steel corridor with four side rooms behind enemy doors; droids come out of two of them.
Level SimpleHallway()
{
    Builder b("simplehallway.json", "simplehallway_navmesh.txt");
    const Color post{0.55f, 0.66f, 0.85f, 1.0f};
    const Color blue{0.65f, 0.85f, 1.0f, 1.0f};
    const Color store{0.85f, 0.88f, 0.95f, 1.0f};
    b.WallTrim(post);
    b.Backdrop(14, 3200, 800, 1200, {0.22f, 0.26f, 0.34f, 1.0f});

    // Corridor inner faces: x -870..1250, y -250..250: the knight starts and fights within 770 of the
    // middle, where this camera keeps him well inside the view. Rooms (inner faces): A x -800..-300 and
    // B x 250..750 above (y 410..730), C x -550..-50 and D x 450..950 below (y -730..-410). The droids
    // climb out of hatches in front of the doors of B and D, across the corridor from the start.
    b.Floor({-950, -330, 1330, 330}, 14, 2280, 660);
    b.Floor({-880, 330, -220, 810}, 15, 600, 600);
    b.Floor({170, 330, 830, 810}, 15, 600, 600, store);
    b.Floor({-630, -810, 30, -330}, 15, 600, 600, store);
    b.Floor({370, -810, 1030, -330}, 15, 600, 600);

    for (float x : {-720.0f, -250.0f, 250.0f, 850.0f})
        b.Decal(109, x, 0, 480, 480).color = blue;
    b.Decal(107, -420, 60, 400, 100, 0.35f);
    b.Decal(107, 960, -70, 400, 100, -0.2f);
    b.Decal(108, -100, -190, 90, 90);
    b.Decal(108, 380, 190, 90, 90);
    b.Decal(204, -790, -170, 120, 120);
    b.Decal(111, 180, -60, 160, 160);
    b.Decal(112, -250, 150, 150, 150);
    b.Decal(112, 540, 120, 170, 170, 0.8f);
    b.Decal(112, 900, -170, 140, 140, 2.1f);
    b.Decal(111, -760, -180, 150, 150, 1.2f);
    b.Decal(82, 1200, 0, 400, 100, kQuarterTurn);
    for (float x : {-650.0f, 80.0f, 420.0f})
        b.Decal(110, x + 15, (x == 80.0f ? 130.0f : -115.0f) - 15, 200, 200);
    // Room A: the first spawn room, with a console.
    b.Decal(109, -550, 570, 380, 380).color = blue;
    b.Decal(107, -500, 460, 300, 75, 0.1f);
    b.Decal(110, -370, 650, 190, 190);
    // Room B: racks.
    b.Decal(109, 500, 570, 360, 360).color = blue;
    b.Decal(110, 330, 640, 200, 200);
    b.Decal(110, 620, 640, 200, 200);
    // Room C: a store of crates.
    b.Decal(110, -460, -660, 180, 180);
    b.Decal(110, -340, -680, 180, 180);
    b.Decal(111, -200, -490, 140, 140);
    b.Decal(109, -300, -570, 360, 360).color = blue;
    // Room D: the second spawn room.
    b.Decal(109, 700, -570, 380, 380).color = blue;
    b.Decal(112, 880, -460, 120, 120);

    // Cover in the corridor and dressing along its walls.
    b.Round(100, -650, -115, 130, 60);
    b.Solid(101, 80, 130, 130, 130);
    b.Round(100, 420, -120, 130, 60);
    b.Round(202, -800, 190, 130, 45);
    b.Round(202, -800, -190, 130, 45);
    b.Solid(105, 1190, 190, 110, 110);
    b.Round(106, 1200, -190, 100, 45);
    b.Solid(79, -370, 660, 130, 130);
    b.Solid(80, 330, 650, 150, 150);
    b.Solid(80, 620, 650, 150, 150);
    b.Solid(79, 700, 480, 150, 150);
    b.Solid(105, -460, -660, 120, 120);
    b.Solid(105, -340, -680, 120, 120, 0.3f);
    b.Round(106, -150, -650, 100, 45);
    b.Solid(99, -80, -540, 90, 180);
    b.Round(106, 880, -660, 90, 40);

    // Walls: the corridor with its four doors, and the rooms behind them.
    b.WallH(-950, -630, 330, 160, 22, 8, kNoTint, Builder::kOpenEnd);
    b.WallH(-310, 340, 330, 160, 22, 8, kNoTint, Builder::kOpenBoth);
    b.WallH(660, 1330, 330, 160, 22, 8, kNoTint, Builder::kOpenStart);
    b.WallH(-950, -460, -330, 160, 22, 8, kNoTint, Builder::kOpenEnd);
    b.WallH(-140, 540, -330, 160, 22, 8, kNoTint, Builder::kOpenBoth);
    b.WallH(860, 1330, -330, 160, 22, 8, kNoTint, Builder::kOpenStart);
    b.WallV(-330, 330, -950, 160, 22);
    b.WallV(-330, 330, 1330, 160, 22);
    const float rooms[4][3] = {{-880, -220, 810}, {170, 830, 810}, {-630, 30, -810}, {370, 1030, -810}};
    for (const auto& room : rooms) {
        const float wallY = room[2] > 0 ? 330.0f : -330.0f;
        b.WallH(room[0], room[1], room[2], 160, 22);
        b.WallV(std::min(wallY, room[2]), std::max(wallY, room[2]), room[0], 160, 26, 2, post);
        b.WallV(std::min(wallY, room[2]), std::max(wallY, room[2]), room[1], 160, 26, 2, post);
        for (float x : {room[0], room[1]}) {
            b.Post(x, room[2], 200, post);
            b.Post(x, wallY, 200, post);
        }
    }
    for (float x : {-950.0f, 1330.0f}) {
        b.Post(x, 330, 200, post);
        b.Post(x, -330, 200, post);
    }
    b.EnemyDoor(-470, 330, 320, 160, false);
    b.EnemyDoor(500, 330, 320, 160, false);
    b.EnemyDoor(-300, -330, 320, 160, false);
    b.EnemyDoor(700, -330, 320, 160, false);
    b.Prop(30, 1080, 0, 500, 250, kQuarterTurn);
    b.Prop(31, 1330, 0, 400, 160, kQuarterTurn);

    b.Spawner("Spawner North", 425, 85, 150, 90, 2.5f);
    b.Spawner("Spawner South", 600, -180, 160, 100, 2.5f);
    b.Brawler(120, -150, kHalfTurn);
    b.Brawler(250, 150, kHalfTurn);
    b.Brawler(700, 100, kHalfTurn);
    b.Player(-750, 0);
    return b.Finish();
}

// A warm stone-and-glass lobby: the curved desk, the holo table on its rug, lounges at the sides, a
// gallery with two guards in front of the exit and four spawn rooms behind enemy doors.
Level Reception()
{
    Builder b("reception.json", "reception_navmesh.txt");
    const Color post{0.86f, 0.72f, 0.55f, 1.0f};
    const Color room{0.72f, 0.72f, 0.78f, 1.0f};
    const Color warm{1.0f, 0.92f, 0.78f, 1.0f};
    b.WallTrim(post);
    b.Backdrop(16, 1000, 1000, 1200, {0.24f, 0.22f, 0.22f, 1.0f});

    // Lobby inner faces: x -1500..1500, y -1000..1000; the exit vestibule x 420..720 above it. The four
    // rooms behind the enemy doors stand empty: the droids climb out of hatches in front of the doors,
    // where the knight sees them come and this camera keeps them well inside the view.
    b.Floor({-1580, -1080, 1580, 1080}, 16, 1000, 1000);
    b.Floor({-2220, 340, -1580, 980}, 16, 640, 640, room);
    b.Floor({1580, 340, 2220, 980}, 16, 640, 640, room);
    b.Floor({1580, -980, 2220, -340}, 16, 640, 640, room);
    b.Floor({-820, -1720, -180, -1080}, 16, 640, 640, room);
    b.Floor({340, 1080, 800, 1460}, 16, 460, 380, warm);

    b.Decal(17, 0, -150, 1200, 600);
    b.Decal(120, 0, 200, 360, 120);
    b.Decal(121, 600, -520, 420, 420);
    b.Decal(109, 0, 360, 640, 640).color = warm;
    b.Decal(109, 0, -150, 560, 560);
    b.Decal(109, -1000, 0, 520, 520).color = warm;
    b.Decal(109, 1000, 100, 520, 520).color = warm;
    b.Decal(109, 600, -520, 440, 440);
    b.Decal(109, -1200, -800, 420, 420).color = warm;
    b.Decal(109, 570, 900, 460, 460);
    b.Decal(109, -640, 820, 380, 380).color = warm;
    b.Decal(109, 900, 820, 380, 380).color = warm;
    for (const auto& c : {std::pair<float, float>{-1900, 660}, {1900, 660}, {1900, -660}, {-500, -1400}})
        b.Decal(109, c.first, c.second, 360, 360);
    b.Decal(110, 0, 370, 620, 260);
    b.Decal(110, -1000, 0, 280, 280);
    b.Decal(110, -1000, 200, 300, 170);
    b.Decal(110, -1000, -200, 300, 170);
    b.Decal(110, -1240, 0, 170, 300);
    b.Decal(110, 1000, 100, 440, 200);
    b.Decal(110, 1250, -150, 170, 300);
    b.Decal(110, 1250, 300, 170, 300);
    b.Decal(110, 300, -930, 420, 170);
    b.Decal(110, 900, -930, 420, 170);
    b.Decal(110, 0, -150, 420, 420);

    // The desk and the holo table in the middle.
    b.Table(92, 0, 380, 540, 180);
    b.Prop(96, -120, 500, 80, 80, kHalfTurn);
    b.Prop(96, 120, 500, 80, 80, kHalfTurn);
    b.Round(207, 0, -150, 360, 140, kGroupTable);
    // West lounge.
    b.Round(94, -1000, 0, 200, 80, kGroupTable);
    b.Table(97, -1000, 200, 240, 120, kHalfTurn);
    b.Table(97, -1000, -200, 240, 120);
    b.Table(97, -1240, 0, 240, 120, -kQuarterTurn);
    b.Prop(203, -1420, 100, 140, 140);
    b.Round(104, -1400, -400, 240, 70, kGroupTable);
    b.Table(116, -1440, -620, 100, 100);
    // East meeting corner.
    b.Table(95, 1000, 100, 360, 120);
    for (float x : {880.0f, 1000.0f, 1120.0f}) {
        b.Prop(96, x, 205, 80, 80, kHalfTurn);
        b.Prop(96, x, -5, 80, 80);
    }
    b.Table(93, 1250, -150, 240, 120, kQuarterTurn);
    b.Table(93, 1250, 300, 240, 120, kQuarterTurn);
    b.Table(113, 1420, -320, 100, 100);
    // South: the fountain and the benches.
    b.Round(205, 600, -520, 220, 90, kGroupTable);
    b.Table(114, 300, -930, 360, 120);
    b.Table(114, 900, -930, 360, 120);
    b.Prop(102, -1420, -920, 110, 110);
    b.Prop(102, 1420, -920, 110, 110);
    // The waiting corner where the knight comes in: the brass emblem, a bench and a cooler by the wall.
    b.Decal(121, -1200, -800, 260, 260);
    b.Decal(110, -950, -935, 420, 170);
    b.Table(114, -950, -930, 360, 120);
    b.Prop(102, -720, -930, 100, 100);
    b.Decal(110, -1440, -760, 150, 150);
    b.Table(113, -1440, -760, 100, 100);
    b.Prop(102, -200, -920, 110, 110);
    // The gallery: planters as a balustrade that shots fly over, furniture along the top wall.
    for (float x : {-1140.0f, -900.0f, -380.0f, -140.0f, 620.0f, 1140.0f})
        b.Table(103, x, 620, 240, 120);
    b.Table(114, -1000, 920, 360, 120, kHalfTurn);
    b.Table(113, -1420, 920, 100, 100);
    b.Table(115, -250, 930, 240, 120);
    b.Table(115, 1150, 930, 240, 120);
    b.Table(116, 1420, 930, 100, 100);
    b.Round(81, 100, 860, 160, 60, kGroupTable);
    b.Prop(102, 360, 940, 100, 100);
    b.Prop(102, 780, 940, 100, 100);
    b.Prop(203, -1420, 760, 120, 120);

    // Walls: the lobby with its exit and four doors, the spawn rooms and the vestibule.
    b.WallV(-1080, 460, -1580, 160, 23, 8, kNoTint, Builder::kOpenEnd);
    b.WallV(780, 1080, -1580, 160, 23, 8, kNoTint, Builder::kOpenStart);
    b.WallV(-1080, -780, 1580, 160, 23, 8, kNoTint, Builder::kOpenEnd);
    b.WallV(-460, 460, 1580, 160, 23, 8, kNoTint, Builder::kOpenBoth);
    b.WallV(780, 1080, 1580, 160, 23, 8, kNoTint, Builder::kOpenStart);
    b.WallH(-1580, 420, 1080, 160, 23, 8, kNoTint, Builder::kOpenEnd);
    b.WallH(720, 1580, 1080, 160, 23, 8, kNoTint, Builder::kOpenStart);
    b.WallH(-1580, -660, -1080, 160, 23, 8, kNoTint, Builder::kOpenEnd);
    b.WallH(-340, 1580, -1080, 160, 23, 8, kNoTint, Builder::kOpenStart);
    for (float side : {-1.0f, 1.0f}) {
        b.WallV(340, 980, side * 2220, 160, 26, 2, post);
        b.WallH(std::min(side * 1580, side * 2220), std::max(side * 1580, side * 2220), 980, 160, 23);
        b.WallH(std::min(side * 1580, side * 2220), std::max(side * 1580, side * 2220), 340, 160, 23);
    }
    b.WallV(-980, -340, 2220, 160, 26, 2, post);
    b.WallH(1580, 2220, -340, 160, 23);
    b.WallH(1580, 2220, -980, 160, 23);
    b.WallV(-1720, -1080, -820, 160, 26, 2, post);
    b.WallV(-1720, -1080, -180, 160, 26, 2, post);
    b.WallH(-820, -180, -1720, 160, 23);
    b.WallV(1080, 1460, 340, 160, 28);
    b.WallV(1080, 1460, 800, 160, 28);
    b.WallH(340, 800, 1460, 160, 23);
    const float posts[][2] = {{-1580, 1080}, {1580, 1080},  {-1580, -1080}, {1580, -1080}, {-2220, 980},  {-2220, 340},
                              {-1580, 980},  {-1580, 340},  {2220, 980},    {2220, 340},   {1580, 980},   {1580, 340},
                              {2220, -340},  {2220, -980},  {1580, -340},   {1580, -980},  {-820, -1720}, {-180, -1720},
                              {-820, -1080}, {-180, -1080}, {340, 1460},    {800, 1460}};
    for (const auto& p : posts)
        b.Post(p[0], p[1], 200, post);
    b.EnemyDoor(-1580, 620, 320, 160, true);
    b.EnemyDoor(1580, 620, 320, 160, true);
    b.EnemyDoor(1580, -620, 320, 160, true);
    b.EnemyDoor(-500, -1080, 320, 160, false);
    b.Prop(30, 570, 1080, 400, 200);
    b.Prop(29, 570, 1460, 320, 160);

    b.Spawner("Spawner North West", -1430, 540, 100, 160, 3.5f);
    b.Spawner("Spawner North East", 1330, 540, 100, 160, 3.5f);
    b.Spawner("Spawner South East", 1330, -700, 100, 160, 3.5f);
    b.Spawner("Spawner South West", -580, -930, 160, 110, 3.5f);
    // Off the mesh edge that runs through (-640, 840): a point on an edge is in no triangle.
    b.Guard(-640, 830, kHalfTurn);
    b.Guard(900, 840, kHalfTurn);
    b.Player(-1200, -800);
    return b.Finish();
}

// A dark red hall: a runner from the entrance to the sentinel's dais, four pillars as cover from its
// beam, and two small spawn rooms beside the dais.
Level FinalHall()
{
    Builder b("finalHall.json", "navmesh_hallway.txt");
    const Color post{0.5f, 0.24f, 0.24f, 1.0f};
    const Color red{1.0f, 0.45f, 0.4f, 1.0f};
    b.WallTrim(post);
    b.Backdrop(18, 1000, 1000, 1200, {0.28f, 0.2f, 0.2f, 1.0f});

    // Hall inner faces: x -870..1100, y -480..480: wherever the knight fights he stays within 770 and
    // 430 of the middle, where this camera keeps him well inside the view and clear of the HUD. The two
    // droid hatches lie beside the dais.
    b.Floor({-950, -560, 1180, 560}, 18, 1065, 1120);
    const std::pair<float, float> pillars[] = {{-480, 230}, {-180, -240}, {120, 220}, {380, -200}};
    b.Decal(19, -190, 0, 1360, 340);
    b.Decal(122, 700, 0, 420, 420);
    b.Decal(109, 700, 0, 760, 760).color = red;
    b.Decal(109, -750, 0, 460, 460).color = red;
    for (const auto& [x, y] : pillars) {
        b.Decal(109, x, y, 380, 380).color = red;
        b.Decal(110, x + 15, y - 15, 220, 220);
    }
    b.Decal(109, 1000, 380, 300, 300).color = red;
    b.Decal(109, 1000, -380, 300, 300).color = red;
    b.Decal(112, -40, 60, 170, 170);
    b.Decal(112, 300, 100, 150, 150, 1.3f);
    b.Decal(112, 180, -380, 190, 190, 2.4f);
    b.Decal(112, -640, -340, 140, 140);
    b.Decal(110, 1000, 380, 200, 200);
    b.Decal(110, 1000, -380, 200, 200);

    for (const auto& [x, y] : pillars)
        b.Round(123, x, y, 160, 70);
    b.Round(208, -760, 370, 240, 95);
    b.Round(208, -760, -370, 240, 95);
    b.Round(206, -150, 420, 140, 55);
    b.Round(206, -450, -420, 140, 55);
    b.Round(206, 300, 420, 140, 55);
    b.Round(206, 150, -420, 140, 55);
    b.Solid(80, 1010, 390, 150, 150);
    b.Solid(80, 1010, -390, 150, 150);

    b.WallH(-950, 1180, 560, 160, 24);
    b.WallH(-950, 1180, -560, 160, 24);
    b.WallV(-560, 560, -950, 160, 24);
    b.WallV(-560, 560, 1180, 160, 24);
    for (float x : {-950.0f, 1180.0f})
        for (float y : {-560.0f, 560.0f})
            b.Post(x, y, 200, post);

    b.Spawner("Spawner North", 520, 270, 140, 80, 4.0f);
    b.Spawner("Spawner South", 520, -370, 140, 80, 4.0f);
    b.Player(-750, 0);
    return b.Finish();
}

// The wizard's arena, overgrown with violet light: entered from the corridor below, with pylons,
// crystals and rubble as cover around the rune circle. The code lays the floor and closes the gate.
Level BossArena()
{
    Builder b("bosslevel.json", "");
    const Color post{0.55f, 0.4f, 0.75f, 1.0f};
    const Color violet{0.8f, 0.55f, 1.0f, 1.0f};
    b.WallTrim(post);

    // Arena inner faces: x 250..1550, y 0..1400; the corridor x 720..1120, y -500..-160; the gate opening
    // between them is exactly 400 wide around x 920, where the seal closes it.
    // The code's floor covers layer 1, so everything here lies on layer 2.
    b.Decal(20, 890, 700, 800, 800, 0, 2);
    for (const auto& c : {std::pair<float, float>{560, 420}, {1290, 360}, {640, 1120}, {1200, 1150}})
        b.Decal(109, c.first, c.second, 420, 420, 0, 2).color = violet;
    b.Decal(109, 920, -290, 420, 420, 0, 2).color = violet;
    b.Decal(109, 920, 80, 380, 240, 0, 2).color = violet;

    for (const auto& c : {std::pair<float, float>{560, 420}, {1290, 360}, {640, 1120}, {1200, 1150}})
        b.Round(124, c.first, c.second, 200, 75);
    for (const auto& c : {std::pair<float, float>{400, 860}, {1400, 780}, {1080, 260}, {330, 190}})
        b.Round(125, c.first, c.second, 180, 65);
    b.Solid(126, 450, 1300, 240, 120, 0.3f);
    b.Solid(126, 1380, 1280, 240, 120, -0.4f);
    b.Solid(126, 1440, 140, 240, 120, 0.8f);
    b.Round(208, 360, 560, 240, 95);
    b.Round(208, 1440, 560, 240, 95);

    b.WallV(-80, 1480, 170, 160, 25);
    b.WallV(-80, 1480, 1630, 160, 25);
    b.WallH(170, 1630, 1480, 160, 25);
    b.WallH(170, 720, -80, 160, 25, 8, kNoTint, Builder::kOpenEnd, 40);
    b.WallH(1120, 1630, -80, 160, 25, 8, kNoTint, Builder::kOpenStart);
    b.WallV(-580, -80, 640, 160, 25);
    b.WallV(-580, -80, 1200, 160, 25);
    b.WallH(640, 1200, -580, 160, 25, 8, kNoTint, Builder::kCorners, 20, 20);
    for (const auto& p :
         {std::pair<float, float>{170, -80}, {1630, -80}, {170, 1480}, {1630, 1480}, {640, -580}, {1200, -580}})
        b.Post(p.first, p.second, 200, post);
    b.Post(640, -80, 160, post);
    b.Post(1200, -80, 160, post);
    b.Prop(214, 920, -40, 480, 160);

    b.Player(920, -350);
    return b.Finish();
}

}  // namespace levelgen
