#pragma once

#include <string>
#include <vector>

// Draws every slot with its id and, for every sheet, a strip of cells from each animation.
// If pagesDir is not empty, the overview is also cut into screen-sized pages there.
int WriteContactSheet(const std::string& root, const std::string& out, const std::string& pagesDir);
// Tiles the given pictures ("id") or sheet cells ("id:cell") at 640 x 360 each, for a close look.
int WriteMontage(const std::string& root, const std::string& out, const std::vector<std::string>& items);
