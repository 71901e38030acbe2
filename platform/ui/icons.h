#pragma once
// Pictures for the on-screen controls, drawn by code into one texture at first use: arrows, turns,
// power, hook, camera and the like, white on transparent so that a control tints them.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace eng {

/// The names of the drawn pictures ("up", "rotate_cw", "power", ...), in atlas order.
const std::vector<std::string>& IconNames();

/// The atlas (made once): white pictures whose alpha is their cover.
std::shared_ptr<Texture> IconAtlas();

/// Texture coordinates (u0, v0, u1, v1 with v up) of a picture in the atlas; false for an unknown name.
bool IconUv(const std::string& name, Vec4& uv);

}  // namespace eng
