#pragma once

struct GameObject;

// Sets the projectile's place (x, y, w), turns its sprite along (dx, dy) and gives its body the velocity
// (dx, dy, dz) x speed. (dx, dy) is expected to be a unit vector.
void LaunchProjectile(GameObject* object, float speed, float x, float y, float w, float dx, float dy, float dz);

// The contact handlers, each with its objects in this order.
void OnTouchHurtsPlayer(GameObject* any, GameObject* other);
void OnEnemyBulletHitsPlayer(GameObject* bullet, GameObject* player);
void OnBulletHitsEnemy(GameObject* bullet, GameObject* enemy);
void OnSwordHitsEnemy(GameObject* sword, GameObject* enemy);
void OnBulletHitsBoss(GameObject* boss, GameObject* bullet);
void OnSwordHitsBoss(GameObject* sword, GameObject* boss);
void OnBulletHitsWall(GameObject* bullet, GameObject* wall);
void OnEnemyBulletHitsWall(GameObject* bullet, GameObject* wall);
void OnPickup(GameObject* player, GameObject* pickup);

// Fills ContactFunctions with the handlers above.
void RegisterContactHandlers();
