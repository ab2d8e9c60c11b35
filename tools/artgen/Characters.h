#pragma once

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Color.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace ArtGen {

// The playable characters: a level's `Character` names one of these skins.
struct Skin {
    std::string id;
    Color skin;
    Color hair;
    Color shirt;
    Color pants;
    Color shoes;
    Color accent; // cap / bow
    bool girl = false;
};

const std::vector<Skin>& Skins();

enum class Eyes { Open, Happy, Closed, Dizzy, Sad };
enum class Mouth { Smile, Open, Flat, Sad };

// One frame's posture. Angles in degrees; 0 means hanging straight down, positive swings forward (toward +x).
struct Pose {
    double bob = 0.0;     // whole body vertical offset (pixels, negative is up)
    double squashX = 1.0; // body scale around the feet
    double squashY = 1.0;
    double legFront = 0.0;
    double legBack = 0.0;
    double armFront = 8.0;
    double armBack = -8.0;
    double headTilt = 0.0; // degrees
    double spin = 0.0;     // whole figure rotation (degrees) about its centre
    double scale = 1.0;    // whole figure scale about its centre
    bool side = false;     // three-quarter view facing +x
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    double shadow = 1.0; // ground shadow strength
    bool tear = false;
};

// Draws the character in a 128 x 128 box whose top-left corner is the current origin.
void DrawCharacter(cairo_t* cr, const Skin& skin, const Pose& pose);
// Adds every animation frame of every skin: "<skin>_<Anim>_<n>" for Idle (4), Move (6), Win (4), Sad (4), Fall (4).
void AddCharacterFrames(Atlas& atlas);

} // namespace ArtGen
