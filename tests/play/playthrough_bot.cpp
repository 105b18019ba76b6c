#include <algorithm>
#include <cmath>

#include "engine/PlayDriver.h"
#include "framework/Renderer.h"
#include "gameplay/PlayState.h"
#include "play/playthrough/Bot.h"
#include "render/DrawFrame.h"

namespace playthrough {

namespace {

constexpr float kCell = 40.0f;
constexpr float kClearance = 62.0f;    // the knight's body is 55 across the middle
constexpr float kSwordReach = 165.0f;  // centre to centre, at which a swing lands as the enemy steps in
constexpr float kCloseIn = 135.0f;     // nearer than this the bodies soon touch, which hurts
constexpr float kShotRange = 1100.0f;
constexpr int kShotGapFrames = 14;
constexpr float kWaypointReached = 30.0f;
constexpr float kPastTheExit = 380.0f;

float Distance(const Vector& a, const Vector& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void Bot::EnterLevel(int state)
{
    level_ = state;
    hasBox_ = LevelBox(box_);
    // The walls' bodies take their places in the physics world in the level's first steps: the map is
    // read a few frames in.
    planner_ = Planner();
    mapDueFrame_ = frame_ + 3;
    path_.clear();
    pathFrame_ = -1000;
    target_ = nullptr;
    sawBoss_ = false;
    unstickUntil_ = -1;
    unstickCount_ = 0;
}

void Bot::SetKey(SDL_Keycode key, bool held)
{
    bool& now = held_[key];
    if (now == held)
        return;
    now = held;
    if (held)
        driver_.input.HoldKey(key);
    else
        driver_.input.ReleaseKey(key);
}

void Bot::HoldDirection(float dx, float dy)
{
    const float length = std::hypot(dx, dy);
    if (length < 1e-3f) {
        dx = dy = 0.0f;
    } else {
        dx /= length;
        dy /= length;
    }
    // Eight ways: a key goes down when the wanted direction leans more than 22.5 degrees its way.
    constexpr float lean = 0.3827f;
    SetKey(SDLK_w, dy > lean);
    SetKey(SDLK_s, dy < -lean);
    SetKey(SDLK_d, dx > lean);
    SetKey(SDLK_a, dx < -lean);
    if (dx != 0.0f || dy != 0.0f)
        meantToMove_ = true;
}

void Bot::Release()
{
    for (SDL_Keycode key : {SDLK_w, SDLK_a, SDLK_s, SDLK_d})
        SetKey(key, false);
}

void Bot::PointAtScreen(const Vector& screen)
{
    int windowWidth = renderer.width;
    int windowHeight = renderer.height;
    if (renderer.window)
        SDL_GetWindowSize(renderer.window, &windowWidth, &windowHeight);
    MouseWindow window;
    window.windowWidth = windowWidth;
    window.windowHeight = windowHeight;
    window.viewportWidth = renderer.viewportWidth;
    window.viewportHeight = renderer.viewportHeight;
    window.logicalWidth = renderer.width;
    window.logicalHeight = renderer.height;
    const double f = std::max(static_cast<double>(renderer.width) / windowWidth,
                              static_cast<double>(renderer.height) / windowHeight);
    const int guessX = static_cast<int>(std::lround((screen.x + renderer.width / 2.0) / f));
    const int guessY = static_cast<int>(std::lround((renderer.height / 2.0 - screen.y) / f));
    // The game's own mapping decides: take the pixel near the guess that it maps closest to the point.
    int bestX = guessX, bestY = guessY;
    float best = 1e30f;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            window.mouseX = std::clamp(guessX + dx, 0, windowWidth - 1);
            window.mouseY = std::clamp(guessY + dy, 0, windowHeight - 1);
            const Vector mapped = MouseToScreen(window);
            const float error = std::hypot(mapped.x - screen.x, mapped.y - screen.y);
            if (error < best) {
                best = error;
                bestX = window.mouseX;
                bestY = window.mouseY;
            }
        }
    }
    int x = 0, y = 0;
    driver_.input.MouseState(&x, &y);
    if (x != bestX || y != bestY)
        driver_.input.MoveMouse(bestX, bestY);
}

void Bot::PointAtWorld(const Vector& world)
{
    // The game adds the camera's place to the pointer; the camera moves a little each frame, which the
    // next frame's aim takes up again.
    const Vector& camera = renderer.camera.position;
    const float halfWidth = renderer.width * 0.5f - 8.0f;
    const float halfHeight = renderer.height * 0.5f - 8.0f;
    float x = world.x - camera.x;
    float y = world.y - camera.y;
    // Off-screen points keep their direction from the knight.
    Vector me;
    if ((std::fabs(x) > halfWidth || std::fabs(y) > halfHeight) && PlayerPosition(me)) {
        const float ox = me.x - camera.x;
        const float oy = me.y - camera.y;
        float t = 1.0f;
        if (std::fabs(x - ox) > 1e-3f)
            t = std::min(t, ((x > ox ? halfWidth : -halfWidth) - ox) / (x - ox));
        if (std::fabs(y - oy) > 1e-3f)
            t = std::min(t, ((y > oy ? halfHeight : -halfHeight) - oy) / (y - oy));
        t = std::clamp(t, 0.0f, 1.0f);
        x = ox + (x - ox) * t;
        y = oy + (y - oy) * t;
    }
    PointAtScreen(Vector(std::clamp(x, -halfWidth, halfWidth), std::clamp(y, -halfHeight, halfHeight), 1.0f));
}

void Bot::Press(Button& button)
{
    if (button.phase != 0)
        return;
    driver_.input.HoldButton(button.sdl);
    button.phase = 1;
}

void Bot::ClickLeft() { Press(left_); }
void Bot::ClickRight() { Press(right_); }

void Bot::AfterFrame()
{
    for (Button* button : {&left_, &right_}) {
        if (button->phase == 1) {
            driver_.input.ReleaseButton(button->sdl);
            button->phase = 2;
        } else if (button->phase == 2) {
            button->phase = 0;
        }
    }
}

Vector Bot::Approach(const Vector& me, const Vector& goal)
{
    return planner_.Built() ? planner_.Closest(me, goal) : goal;
}

void Bot::Walk(const Vector& me, const Vector& goal)
{
    if (!planner_.Built()) {
        HoldDirection(goal.x - me.x, goal.y - me.y);
        return;
    }
    if (frame_ - pathFrame_ > 20 || Distance(goal, pathGoal_) > 60.0f || path_.empty()) {
        path_ = planner_.Path(me, goal);
        if (path_.empty())
            path_ = planner_.Path(me, Approach(me, goal));
        pathGoal_ = goal;
        pathFrame_ = frame_;
    }
    // The map knows no way nearer than where the knight already stands (its cells are coarser than the
    // floor): head straight for the goal and let the unsticking step find the way round.
    if (Distance(me, goal) > 40.0f && (path_.empty() || Distance(path_.back(), me) < 30.0f)) {
        HoldDirection(goal.x - me.x, goal.y - me.y);
        return;
    }
    while (path_.size() > 1 && Distance(me, path_.front()) < kWaypointReached)
        path_.erase(path_.begin());
    if (path_.empty()) {
        HoldDirection(goal.x - me.x, goal.y - me.y);
        return;
    }
    // Cut corners where the way is clear for the whole body.
    size_t pick = 0;
    for (size_t k = std::min<size_t>(path_.size(), 10); k-- > 1;) {
        if (ClearSweep(me, path_[k], 50.0f)) {
            pick = k;
            break;
        }
    }
    const Vector& next = path_[pick];
    if (pick + 1 == path_.size() && Distance(me, next) < 12.0f) {
        HoldDirection(0.0f, 0.0f);
        return;
    }
    HoldDirection(next.x - me.x, next.y - me.y);
}

bool Bot::Unstick(const Vector& me)
{
    if (frame_ < unstickUntil_) {
        HoldDirection(unstickX_, unstickY_);
        return true;
    }
    if (frame_ - lastMoveFrame_ >= 45) {
        const bool stuck = meantToMove_ && Distance(me, lastMoveCheck_) < 20.0f;
        lastMoveCheck_ = me;
        lastMoveFrame_ = frame_;
        meantToMove_ = false;
        if (stuck) {
            // A step to one side or the other, turning a further quarter each time it happens again.
            const float angle = 1.5708f * static_cast<float>(++unstickCount_) + 0.7854f;
            unstickX_ = std::cos(angle);
            unstickY_ = std::sin(angle);
            unstickUntil_ = frame_ + 18;
            pathFrame_ = -1000;
            HoldDirection(unstickX_, unstickY_);
            return true;
        }
    }
    return false;
}

// The clear way nearest to the wanted direction, or none (0, 0) when the knight is boxed in.
Vector Bot::ClearWay(const Vector& me, float dx, float dy) const
{
    const float length = std::hypot(dx, dy);
    if (length < 1e-3f)
        return Vector(0.0f, 0.0f, 0.0f);
    dx /= length;
    dy /= length;
    Vector best(0.0f, 0.0f, 0.0f);
    float bestScore = -2.0f;
    for (int k = 0; k < 8; ++k) {
        const float angle = 0.7853982f * static_cast<float>(k);
        const float cx = std::cos(angle);
        const float cy = std::sin(angle);
        const float score = cx * dx + cy * dy;
        if (score <= bestScore || score < -0.2f)
            continue;
        if (!ClearSweep(me, Vector(me.x + cx * 100.0f, me.y + cy * 100.0f, me.z), 50.0f))
            continue;
        best = Vector(cx, cy, 0.0f);
        bestScore = score;
    }
    return best;
}

bool Bot::Dodge(const Vector& me)
{
    // A shot that will pass within a body's width in the next half second: step off its line.
    float bestTime = 1e9f;
    Vector away;
    for (const SeenShot& shot : EnemyShots()) {
        const float vx = shot.velocity.x, vy = shot.velocity.y;
        const float speed2 = vx * vx + vy * vy;
        if (speed2 < 1.0f)
            continue;
        const float rx = me.x - shot.position.x, ry = me.y - shot.position.y;
        const float t = (rx * vx + ry * vy) / speed2;
        if (t <= 0.0f || t > 0.5f)
            continue;
        const float cx = rx - vx * t, cy = ry - vy * t;
        const float miss = std::hypot(cx, cy);
        if (miss > 95.0f || t >= bestTime)
            continue;
        bestTime = t;
        const float speed = std::sqrt(speed2);
        // Sideways from the line, to the side the knight already stands on.
        float sx = -vy / speed, sy = vx / speed;
        if (sx * cx + sy * cy < 0.0f) {
            sx = -sx;
            sy = -sy;
        }
        away = Vector(sx, sy, 0.0f);
    }
    if (bestTime > 1e8f)
        return false;
    Vector way = ClearWay(me, away.x, away.y);
    if (way.x == 0.0f && way.y == 0.0f)
        way = ClearWay(me, -away.x, -away.y);
    HoldDirection(way.x, way.y);
    return true;
}

bool Bot::Fight(const Vector& me, const std::vector<SeenEnemy>& enemies, bool duel)
{
    // The nearest enemy the knight can walk to; in a duel the guards go before the boss.
    const SeenEnemy* best = nullptr;
    float bestScore = 0.0f;
    for (const SeenEnemy& enemy : enemies) {
        if (enemy.dying)
            continue;
        const float d = Distance(me, enemy.position);
        if (d > kSwordReach && planner_.Built() && !planner_.Reachable(me, enemy.position))
            continue;
        float score = d;
        if (duel && enemy.boss)
            score += 5000.0f;
        if (enemy.object == target_)
            score -= 150.0f;  // keep at the one being fought
        if (!best || score < bestScore) {
            best = &enemy;
            bestScore = score;
        }
    }
    if (!best) {
        target_ = nullptr;
        return false;
    }
    target_ = best->object;
    if (best->boss) {
        lastBossPosition_ = best->position;
        sawBoss_ = true;
    }
    const float d = Distance(me, best->position);
    const float reach = kSwordReach + (best->boss ? 40.0f : 0.0f);
    PointAtWorld(best->position);
    const int animation = PlayerAnimationIndex();
    if (d < reach) {
        doing_ = "striking";
        if (animation != 3)
            ClickLeft();
    } else if (PowerUpAmmo > 0 && d < kShotRange && frame_ - shotFrame_ > kShotGapFrames && animation != 3 &&
               ClearLine(me, best->position)) {
        doing_ = "shooting";
        ClickRight();
        shotFrame_ = frame_;
    } else {
        doing_ = "closing in";
    }

    // Keep out of touching distance (touching hurts) and away from the others, but within a blow.
    float awayX = 0.0f, awayY = 0.0f;
    bool crowded = false;
    for (const SeenEnemy& enemy : enemies) {
        const float e = Distance(me, enemy.position);
        // A dying droid is given room until it is gone, as a player steps back from an explosion.
        const float keep = enemy.dying ? kCloseIn : enemy.object == best->object ? kCloseIn : 240.0f;
        const float body = enemy.boss ? 60.0f : 0.0f;
        if (e < keep + body && e > 1e-3f) {
            const float push = (keep + body - e) / (keep + body) + 0.2f;
            awayX += (me.x - enemy.position.x) / e * push;
            awayY += (me.y - enemy.position.y) / e * push;
            crowded = true;
        }
    }
    const bool weak = PlayerHealth <= 3;
    if (weak) {
        // Low on health: keep running from everyone near and let the knight heal.
        for (const SeenEnemy& enemy : enemies) {
            const float e = Distance(me, enemy.position);
            if (!enemy.dying && e < 700.0f && e > 1e-3f) {
                awayX += (me.x - enemy.position.x) / e;
                awayY += (me.y - enemy.position.y) / e;
                crowded = true;
            }
        }
        doing_ = "backing off";
    }
    if (Dodge(me)) {
        doing_ = "dodging";
    } else if (crowded) {
        const Vector way = ClearWay(me, awayX, awayY);
        HoldDirection(way.x, way.y);
    } else if (d > reach - 20.0f) {
        Walk(me, best->position);
    } else {
        HoldDirection(0.0f, 0.0f);
    }
    return true;
}

bool Bot::TakePickup(const Vector& me, bool all)
{
    const std::vector<SeenPickup> pickups = Pickups();
    const SeenPickup* best = nullptr;
    float bestDistance = 0.0f;
    const std::vector<SeenEnemy> enemies = Enemies();
    for (const SeenPickup& pickup : pickups) {
        const float d = Distance(me, pickup.position);
        bool underBody = false;
        for (const SeenEnemy& enemy : enemies)
            underBody = underBody || Distance(enemy.position, pickup.position) < 150.0f;
        if (underBody)
            continue;
        if (!all && d > 500.0f)
            continue;
        if (planner_.Built() && !planner_.Reachable(me, pickup.position) &&
            Distance(planner_.Closest(me, pickup.position), pickup.position) > 60.0f)
            continue;
        if (!best || d < bestDistance) {
            best = &pickup;
            bestDistance = d;
        }
    }
    if (!best)
        return false;
    doing_ = "taking a pickup";
    PointAtWorld(best->position);
    Walk(me, best->position);
    // Already standing on it but not taking it: the pickup lies where the knight cannot get closer.
    if (Distance(me, best->position) < 20.0f)
        HoldDirection(best->position.x - me.x, best->position.y - me.y);
    return true;
}

bool Bot::LeaveByExit(const Vector& me)
{
    Vector marker;
    float angle = 0.0f;
    if (!ExitMarker(marker, angle))
        return false;
    doing_ = "leaving";
    const Vector beyond(marker.x + std::cos(angle) * kPastTheExit, marker.y + std::sin(angle) * kPastTheExit, 1.0f);
    const Vector goal = Approach(me, beyond);
    PointAtWorld(goal);
    Walk(me, goal);
    return true;
}

bool Bot::EnterPortal(const Vector& me)
{
    Vector portal;
    if (!PortalPosition(portal))
        return false;
    doing_ = "entering the portal";
    PointAtWorld(portal);
    if (Distance(me, portal) < 25.0f)
        HoldDirection(0.0f, 0.0f);
    else
        Walk(me, portal);
    return true;
}

void Bot::Play(Goal goal)
{
    ++frame_;
    if (mapDueFrame_ >= 0 && frame_ >= mapDueFrame_) {
        mapDueFrame_ = -1;
        if (hasBox_)
            planner_.Build(box_, kCell, kClearance);
    }
    Vector me;
    if (goal == Goal::Still || !PlayerPosition(me) || PlayerDead) {
        doing_ = goal == Goal::Still ? "standing still" : "waiting";
        Release();
        return;
    }
    const std::vector<SeenEnemy> enemies = Enemies();
    if (Unstick(me))
        return;
    // Whatever the goal, keep off dying enemies until their explosion is over.
    {
        float ax = 0.0f, ay = 0.0f;
        for (const SeenEnemy& enemy : enemies) {
            const float e = Distance(me, enemy.position);
            if (enemy.dying && e < kCloseIn && e > 1e-3f) {
                ax += (me.x - enemy.position.x) / e;
                ay += (me.y - enemy.position.y) / e;
            }
        }
        if (ax != 0.0f || ay != 0.0f) {
            doing_ = "keeping off a wreck";
            const Vector way = ClearWay(me, ax, ay);
            HoldDirection(way.x, way.y);
            return;
        }
    }
    const bool quotaMet = KillCount >= KillQuota;
    bool anyAlive = false;
    for (const SeenEnemy& enemy : enemies)
        anyAlive = anyAlive || !enemy.dying;

    switch (goal) {
    case Goal::Explore: {
        std::vector<SeenEnemy> near;
        for (const SeenEnemy& enemy : enemies)
            if (Distance(me, enemy.position) < 450.0f)
                near.push_back(enemy);
        if (Fight(me, near, false) || TakePickup(me, true) || LeaveByExit(me))
            return;
        break;
    }
    case Goal::Clear: {
        if (!quotaMet) {
            if (TakePickup(me, false) || Fight(me, enemies, false))
                return;
            // Nobody in reach: wait in sight of where the enemies come from, but out of their doorway.
            doing_ = "waiting for enemies";
            const SeenEnemy* nearest = nullptr;
            for (const SeenEnemy& enemy : enemies)
                if (!enemy.dying && (!nearest || Distance(me, enemy.position) < Distance(me, nearest->position)))
                    nearest = &enemy;
            if (nearest) {
                // In line with the door of the room the enemy is in, a few steps out: it comes straight
                // through the gate at the knight.
                Vector wait = Approach(me, nearest->position);
                float doorDistance = 1e30f;
                for (const SeenDoor& door : EnemyDoors()) {
                    const float d = Distance(door.position, nearest->position);
                    if (d < doorDistance && d < 700.0f) {
                        doorDistance = d;
                        const float side = (door.position.x - nearest->position.x) * door.normal.x +
                                                       (door.position.y - nearest->position.y) * door.normal.y >=
                                                   0.0f
                                               ? 1.0f
                                               : -1.0f;
                        wait = Vector(door.position.x + door.normal.x * side * 380.0f,
                                      door.position.y + door.normal.y * side * 380.0f, 1.0f);
                    }
                }
                PointAtWorld(nearest->position);
                Walk(me, Approach(me, wait));
                return;
            }
            HoldDirection(0.0f, 0.0f);
            return;
        }
        std::vector<SeenEnemy> near;
        for (const SeenEnemy& enemy : enemies)
            if (Distance(me, enemy.position) < 250.0f)
                near.push_back(enemy);
        if (Fight(me, near, false) || LeaveByExit(me))
            return;
        break;
    }
    case Goal::Duel: {
        if (!quotaMet || anyAlive) {
            if ((!quotaMet && TakePickup(me, false)) || Fight(me, enemies, true))
                return;
        }
        if (quotaMet && EnterPortal(me))
            return;
        doing_ = "waiting";
        HoldDirection(0.0f, 0.0f);
        return;
    }
    case Goal::Still: break;
    }
    doing_ = "idle";
    HoldDirection(0.0f, 0.0f);
}

}  // namespace playthrough
