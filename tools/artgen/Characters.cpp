/*
 * Draws cartoon figures from vector shapes and renders their animation frames into an atlas. A
 * Skin supplies colours and hair and clothing style, a Pose supplies angles, expression and
 * deformation, and any skin can be combined with any pose. AddCharacterFrames computes a pose per
 * frame, and DrawCharacter sets up the transforms and then paints feet, arms, body and head. Later
 * parts cover earlier ones, so the order of those calls decides what lies in front. Coordinates
 * are fixed numbers in a 128 by 128 frame centred on x = 64, so moving one part usually means
 * adjusting its neighbours.
 */
#include "tools/artgen/Characters.h"

#include "tools/artgen/Paint.h"

#include <cmath>
#include <numbers>

namespace ArtGen {

namespace {

constexpr double kPi = std::numbers::pi;
const Color kInk = Color::Hex("#3B2A28");

double Rad(double degrees)
{
    return degrees * kPi / 180.0;
}

// Derives the outline from the fill colour, so each part gets a border in its own tone instead of
// one shared ink.
Color InkOf(Color c)
{
    return c.Darker(0.55).Mix(kInk, 0.35);
}

// A limb as a thick round-capped line with an outline, from (x0, y0) at `angle` for `length`.
void Limb(cairo_t* cr, double x0, double y0, double angle, double length, double width, Color body, Color end,
          double endRadius)
{
    // Angle 0 points straight down because y grows downwards, and positive angles swing towards
    // +x. From (66, 76) with length 17 and angle 30 the end lies at about (74.5, 90.7).
    const double x1 = x0 + std::sin(Rad(angle)) * length;
    const double y1 = y0 + std::cos(Rad(angle)) * length;
    // The limb is three strokes on top of each other: the ink is 5 wider and so shows 2.5 on
    // either side, and a thin pale line shifted up and left serves as highlight.
    Paint::Line(cr, x0, y0, x1, y1, InkOf(body), width + 5.0);
    Paint::Line(cr, x0, y0, x1, y1, body, width);
    Paint::Line(cr, x0 - 1.0, y0 - 1.0, x1 - 1.0, y1 - 1.0, body.Lighter(0.25).WithAlpha(0.6), width * 0.35);
    // The end circle comes last to cover the round cap of the limb; a radius of 0 leaves it out.
    if (endRadius > 0.0) {
        Paint::Shape(
            cr, [&](cairo_t* c) { Paint::Circle(c, x1, y1, endRadius); }, y1 - endRadius, y1 + endRadius,
            Paint::Fill{end.Lighter(0.15), end.Darker(0.08), InkOf(end), 2.5, 0.0, 0.0});
    }
}

// Uses the same angle convention as Limb. At angle 0 a hip at y = 97 and length 13 put the shoe's
// centre at 112.
void Foot(cairo_t* cr, double hipX, double hipY, double angle, double length, const Skin& s, bool side)
{
    const double fx = hipX + std::sin(Rad(angle)) * length;
    const double fy = hipY + std::cos(Rad(angle)) * length;
    Paint::Line(cr, hipX, hipY, fx, fy, InkOf(s.pants), 15.0);
    Paint::Line(cr, hipX, hipY, fx, fy, s.pants, 10.0);
    // In side view the shoe is pushed towards +x, the direction the figure faces.
    const double ox = side ? 3.0 : 0.0;
    Paint::Shape(
        cr, [&](cairo_t* c) { Paint::Ellipse(c, fx + ox, fy + 2.0, 8.0, 5.5); }, fy - 4.0, fy + 8.0,
        Paint::Fill{s.shoes.Lighter(0.2), s.shoes.Darker(0.1), InkOf(s.shoes), 2.5, 0.3, 0.0});
}

// `widthScale` narrows only the open and sad eyes; the other shapes ignore it.
void Eye(cairo_t* cr, double x, double y, Eyes eyes, double widthScale)
{
    switch (eyes) {
    case Eyes::Open:
    case Eyes::Sad: {
        cairo_new_path(cr);
        Paint::Ellipse(cr, x, y, 4.6 * widthScale, 6.2);
        Paint::SetColor(cr, kInk);
        cairo_fill(cr);
        cairo_new_path(cr);
        Paint::Circle(cr, x + 1.4 * widthScale, y - 2.3, 1.8);
        Paint::SetColor(cr, kWhite);
        cairo_fill(cr);
        if (eyes == Eyes::Sad) {
            // Brows raised toward the middle.
            const double inner = (x < 64.0 + 6.0) ? 1.0 : -1.0;
            Paint::Line(cr, x - 5.0 * inner * -1.0, y - 12.0, x + 5.0 * inner * -1.0, y - 9.0, kInk, 2.2);
        }
        break;
    }
    case Eyes::Happy:
        cairo_new_path(cr);
        // Cairo's angles run clockwise on screen, so this range passes 1.5 pi, the top, and gives
        // an upward arch.
        cairo_arc(cr, x, y + 2.0, 5.0, kPi * 1.1, kPi * 1.9);
        Paint::Stroke(cr, kInk, 3.0);
        break;
    case Eyes::Closed:
        Paint::Line(cr, x - 5.0, y + 1.0, x + 5.0, y + 1.0, kInk, 2.8);
        break;
    case Eyes::Dizzy:
        cairo_new_path(cr);
        for (int i = 0; i <= 40; ++i) {
            // Two full turns in 40 segments, with the radius growing from 0.6 to about 5.9.
            const double t = i / 40.0 * 4.0 * kPi;
            const double r = 0.6 + t * 0.42;
            const double px = x + std::cos(t) * r;
            const double py = y + std::sin(t) * r;
            if (i == 0) {
                cairo_move_to(cr, px, py);
            } else {
                cairo_line_to(cr, px, py);
            }
        }
        Paint::Stroke(cr, kInk, 1.8);
        break;
    }
}

// Shares its name with the enum. `Mouth::` still finds the enum, since lookup before `::` ignores
// functions, but a bare Mouth in this namespace means the function.
void Mouth(cairo_t* cr, double x, double y, ArtGen::Mouth mouth)
{
    switch (mouth) {
    case Mouth::Smile:
        cairo_new_path(cr);
        // Passes 0.5 pi, the bottom of the circle, so the corners point up; the sad mouth uses the
        // top of its circle instead.
        cairo_arc(cr, x, y - 3.0, 6.0, kPi * 0.2, kPi * 0.8);
        Paint::Stroke(cr, kInk, 2.6);
        break;
    case Mouth::Open:
        cairo_new_path(cr);
        cairo_move_to(cr, x - 7.0, y - 2.0);
        cairo_curve_to(cr, x - 6.0, y + 8.0, x + 6.0, y + 8.0, x + 7.0, y - 2.0);
        cairo_close_path(cr);
        Paint::SetColor(cr, Color::Hex("#8E2B3A"));
        // The path is kept so that the stroke can outline the same shape.
        cairo_fill_preserve(cr);
        Paint::Stroke(cr, kInk, 2.2);
        cairo_new_path(cr);
        Paint::Ellipse(cr, x, y + 3.5, 3.6, 2.0);
        Paint::SetColor(cr, Color::Hex("#FF7F8E"));
        cairo_fill(cr);
        break;
    case Mouth::Flat:
        Paint::Line(cr, x - 4.0, y, x + 4.0, y, kInk, 2.6);
        break;
    case Mouth::Sad:
        cairo_new_path(cr);
        cairo_arc(cr, x, y + 5.0, 5.5, kPi * 1.2, kPi * 1.8);
        Paint::Stroke(cr, kInk, 2.6);
        break;
    }
}

void Head(cairo_t* cr, const Skin& s, const Pose& pose)
{
    const double cx = 64.0;
    const double cy = 46.0;
    const double r = 29.0;
    // Sideways shift that turns the face towards +x in side view; the skull itself stays centred.
    const double face = pose.side ? 7.0 : 0.0;
    cairo_save(cr);
    // Tilts the head about (64, 60), near the neck, so it nods without coming loose from the body.
    // All that follows up to the final restore tilts along.
    cairo_translate(cr, cx, cy + 14.0);
    cairo_rotate(cr, Rad(pose.headTilt));
    cairo_translate(cr, -cx, -(cy + 14.0));

    const Paint::Fill hairFill{s.hair.Lighter(0.18), s.hair.Darker(0.15), InkOf(s.hair), 3.0, 0.25, 0.0};
    if (s.girl) {
        // Pigtails behind the head.
        for (double side : {-1.0, 1.0}) {
            // In side view the pigtail on the facing side is dropped.
            if (pose.side && side > 0.0) {
                continue;
            }
            const double px = cx + side * (r + 3.0) + (pose.side ? -4.0 : 0.0);
            Paint::Shape(
                cr, [&](cairo_t* c) { Paint::Ellipse(c, px, cy + 10.0, 10.0, 14.0); }, cy - 4.0, cy + 24.0, hairFill);
            Paint::Shape(
                cr, [&](cairo_t* c) { Paint::Circle(c, px - side * 2.0, cy - 3.0, 5.0); }, cy - 8.0, cy + 2.0,
                Paint::Glossy(s.accent, 2.2));
        }
    }
    // Ears.
    for (double side : {-1.0, 1.0}) {
        if (pose.side && side > 0.0) {
            continue;
        }
        const double ex = pose.side ? cx - r + 10.0 : cx + side * (r - 1.0);
        Paint::Shape(
            cr, [&](cairo_t* c) { Paint::Ellipse(c, ex, cy + 4.0, 6.0, 7.5); }, cy - 4.0, cy + 12.0,
            Paint::Fill{s.skin, s.skin.Darker(0.08), InkOf(s.skin), 2.5, 0.0, 0.0});
    }
    // Face.
    const auto headPath = [&](cairo_t* c) { Paint::Ellipse(c, cx, cy, r, r * 0.95); };
    Paint::Shape(cr, headPath, cy - r, cy + r,
                 Paint::Fill{s.skin.Lighter(0.12), s.skin.Darker(0.06), InkOf(s.skin), 3.0, 0.0, 0.0});
    // Hair cap, clipped to a slightly larger head so it sits on the skull.
    cairo_save(cr);
    // The hair shape reaches well above the skull, and this clip trims it to a head-shaped cap.
    // The matching restore must come before the tuft and bow, which stick out beyond the head.
    cairo_new_path(cr);
    Paint::Ellipse(cr, cx, cy, r + 1.5, r * 0.95 + 1.5);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r - 4.0, cy + 2.0);
    if (s.girl) {
        cairo_curve_to(cr, cx - r + 2.0, cy - 10.0, cx - 8.0 + face, cy - 14.0, cx + face, cy - 6.0);
        cairo_curve_to(cr, cx + 10.0 + face, cy - 16.0, cx + r - 2.0, cy - 10.0, cx + r + 4.0, cy + 2.0);
    } else {
        // Spiky fringe.
        const double base = cy - 10.0;
        const int spikes = 5;
        const double left = cx - r + 2.0;
        const double right = cx + r - 2.0;
        cairo_line_to(cr, left, base + 6.0);
        // Each spike goes down to a tip and back up to the hairline. The first one spans x = 37 to
        // 47.8 with its tip at (42.4, 44) from the front; odd spikes hang 2 lower so that the
        // fringe looks uneven.
        for (int i = 0; i < spikes; ++i) {
            const double x0 = left + (right - left) * i / spikes;
            const double x1 = left + (right - left) * (i + 1) / spikes;
            const double tipShift = face * 0.5;
            cairo_line_to(cr, (x0 + x1) / 2.0 + tipShift, base + 8.0 + ((i % 2) ? 2.0 : 0.0));
            cairo_line_to(cr, x1, base - 1.0);
        }
        cairo_line_to(cr, cx + r + 4.0, cy + 2.0);
    }
    cairo_line_to(cr, cx + r + 4.0, cy - r - 6.0);
    cairo_line_to(cr, cx - r - 4.0, cy - r - 6.0);
    cairo_close_path(cr);
    // Filling consumes the current path, so a copy is kept for the outline. The copy belongs to
    // this function and has to be destroyed.
    cairo_path_t* hair = cairo_copy_path(cr);
    Paint::SetVertical(cr, cy - r, cy, s.hair.Lighter(0.18), s.hair.Darker(0.1));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, hair);
    Paint::Stroke(cr, InkOf(s.hair), 3.0);
    cairo_path_destroy(hair);
    // Hair shine.
    cairo_new_path(cr);
    cairo_arc(cr, cx - 6.0, cy - 12.0, r - 8.0, kPi * 1.15, kPi * 1.45);
    Paint::Stroke(cr, kWhite.WithAlpha(0.35), 4.0);
    cairo_restore(cr);
    // Head outline again over the hair edge.
    cairo_new_path(cr);
    headPath(cr);
    Paint::Stroke(cr, InkOf(s.hair).Mix(InkOf(s.skin), 0.5), 3.0);

    if (!s.girl) {
        // A tuft on top.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 4.0, cy - r + 2.0);
        cairo_curve_to(cr, cx - 2.0, cy - r - 10.0, cx + 8.0, cy - r - 10.0, cx + 12.0, cy - r - 6.0);
        cairo_curve_to(cr, cx + 6.0, cy - r - 4.0, cx + 4.0, cy - r, cx + 6.0, cy - r + 3.0);
        cairo_close_path(cr);
        Paint::SetColor(cr, s.hair);
        cairo_fill_preserve(cr);
        Paint::Stroke(cr, InkOf(s.hair), 2.6);
    } else {
        // A bow on the side of the head.
        const double bx = cx + 18.0 + face * 0.3;
        const double by = cy - r + 8.0;
        for (double side : {-1.0, 1.0}) {
            Paint::Shape(
                cr,
                [&](cairo_t* c) {
                    cairo_move_to(c, bx, by);
                    cairo_line_to(c, bx + side * 12.0, by - 8.0);
                    cairo_line_to(c, bx + side * 12.0, by + 8.0);
                    cairo_close_path(c);
                },
                by - 8.0, by + 8.0, Paint::Fill{s.accent.Lighter(0.2), s.accent.Darker(0.1), InkOf(s.accent), 2.4});
        }
        Paint::Shape(
            cr, [&](cairo_t* c) { Paint::Circle(c, bx, by, 4.0); }, by - 4.0, by + 4.0,
            Paint::Fill{s.accent.Lighter(0.3), s.accent, InkOf(s.accent), 2.2});
    }

    // Features.
    const double eyeY = cy + 6.0;
    const double spread = pose.side ? 10.0 : 12.0;
    // In side view the eye farther from the facing side is the one drawn narrower.
    Eye(cr, cx - spread + face, eyeY, pose.eyes, pose.side ? 0.8 : 1.0);
    Eye(cr, cx + spread + face, eyeY, pose.eyes, 1.0);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        Paint::Ellipse(cr, cx + side * (spread + 7.0) + face, eyeY + 9.0, 5.0, 3.0);
        Paint::SetColor(cr, Color::Hex("#FF7A8A").WithAlpha(0.45));
        cairo_fill(cr);
    }
    Mouth(cr, cx + face, cy + 20.0, pose.mouth);
    if (pose.tear) {
        cairo_new_path(cr);
        // The tear hangs below the left eye only, placed from the same spread and shift as the eye
        // so that it follows in both views.
        const double tx = cx - spread + face - 2.0;
        const double ty = eyeY + 8.0;
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx - 4.0, ty + 6.0, tx - 3.0, ty + 10.0, tx, ty + 10.0);
        cairo_curve_to(cr, tx + 3.0, ty + 10.0, tx + 4.0, ty + 6.0, tx, ty);
        Paint::SetColor(cr, Color::Hex("#6EC6FF"));
        cairo_fill_preserve(cr);
        Paint::Stroke(cr, Color::Hex("#2F7FC1"), 1.4);
    }
    cairo_restore(cr);
}

// Painted with fixed coordinates between y = 68 and 100, covering the tops of the legs, which
// start at y = 97.
void Body(cairo_t* cr, const Skin& s)
{
    const double top = 68.0;
    const double bottom = 100.0;
    const auto path = [&](cairo_t* c) {
        cairo_move_to(c, 50.0, top + 4.0);
        cairo_curve_to(c, 54.0, top - 1.0, 74.0, top - 1.0, 78.0, top + 4.0);
        // The girl's outline flares to a hem from x = 42 to 86, the other one stays nearly
        // straight with a lower edge from 48 to 80.
        if (s.girl) {
            cairo_curve_to(c, 84.0, bottom - 10.0, 88.0, bottom - 2.0, 86.0, bottom);
            cairo_line_to(c, 42.0, bottom);
            cairo_curve_to(c, 40.0, bottom - 2.0, 44.0, bottom - 10.0, 50.0, top + 4.0);
        } else {
            cairo_curve_to(c, 82.0, bottom - 14.0, 82.0, bottom - 4.0, 80.0, bottom);
            cairo_line_to(c, 48.0, bottom);
            cairo_curve_to(c, 46.0, bottom - 4.0, 46.0, bottom - 14.0, 50.0, top + 4.0);
        }
        cairo_close_path(c);
    };
    Paint::Shape(cr, path, top, bottom,
                 Paint::Fill{s.shirt.Lighter(0.2), s.shirt.Darker(0.12), InkOf(s.shirt), 3.0, 0.25, 0.1});
    if (!s.girl) {
        // A chest stripe.
        cairo_save(cr);
        cairo_new_path(cr);
        path(cr);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, 40.0, 84.0, 50.0, 5.0);
        Paint::SetColor(cr, s.accent.WithAlpha(0.9));
        cairo_fill(cr);
        cairo_restore(cr);
    } else {
        // A collar.
        cairo_new_path(cr);
        cairo_move_to(cr, 56.0, top + 2.0);
        cairo_curve_to(cr, 60.0, top + 9.0, 68.0, top + 9.0, 72.0, top + 2.0);
        Paint::Stroke(cr, kWhite.WithAlpha(0.9), 3.0);
    }
}

} // namespace

const std::vector<Skin>& Skins()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An entry added here gets a complete set of frames; its id prefixes the frame names
    // and therefore has to be unique.
    static const std::vector<Skin> skins = {
        Skin{"boy", Color::Hex("#FFD3AE"), Color::Hex("#7A4524"), Color::Hex("#FF8B3D"), Color::Hex("#3E6FD6"),
             Color::Hex("#5B3A2E"), Color::Hex("#FFD44D"), false},
        Skin{"girl", Color::Hex("#FFDDC6"), Color::Hex("#A24E2A"), Color::Hex("#2EC4B6"), Color::Hex("#2B7F9E"),
             Color::Hex("#E0457B"), Color::Hex("#FF4F8B"), true},
    };
    return skins;
}

// Cairo applies the transform set last to the points first: a point is squashed about the feet,
// moved by the bob, scaled and spun about (64, 78), and finally shrunk about (64, 120). Swapping
// these steps would change the pivots.
void DrawCharacter(cairo_t* cr, const Skin& s, const Pose& pose)
{
    cairo_save(cr);
    // Ground shadow, not moved by the bob.
    if (pose.shadow > 0.0) {
        // Bob is negative when the figure rises. At -11 the lift is 0.37, which shrinks the shadow
        // to about 82 percent and its opacity to 63 percent; from -18 on it stays at 0.6, and a
        // positive bob counts as standing.
        const double lift = std::clamp(-pose.bob / 30.0, 0.0, 0.6);
        cairo_new_path(cr);
        Paint::Ellipse(cr, 64.0, 116.0, 26.0 * (1.0 - lift * 0.5) * pose.scale, 6.0 * (1.0 - lift * 0.5) * pose.scale);
        Paint::SetColor(cr, kBlack.WithAlpha(0.22 * pose.shadow * (1.0 - lift)));
        cairo_fill(cr);
    }
    // The figure is drawn a little under full size so a jump never leaves the frame.
    cairo_translate(cr, 64.0, 120.0);
    cairo_scale(cr, 0.94, 0.94);
    cairo_translate(cr, -64.0, -120.0);
    cairo_translate(cr, 64.0, 78.0);
    cairo_rotate(cr, Rad(pose.spin));
    cairo_scale(cr, pose.scale, pose.scale);
    cairo_translate(cr, -64.0, -78.0);
    cairo_translate(cr, 0.0, pose.bob);
    // Squash about the feet.
    cairo_translate(cr, 64.0, 114.0);
    cairo_scale(cr, pose.squashX, pose.squashY);
    cairo_translate(cr, -64.0, -114.0);

    const double hipY = 97.0;
    if (pose.side) {
        // Far limbs come first and the near arm after the body, so the body separates them; the
        // far arm is also darker to push it back.
        Foot(cr, 60.0, hipY, pose.legBack, 13.0, s, true);
        Limb(cr, 60.0, 76.0, pose.armBack, 17.0, 9.0, s.shirt.Darker(0.12), s.skin.Darker(0.08), 5.5);
        Foot(cr, 68.0, hipY, pose.legFront, 13.0, s, true);
        Body(cr, s);
        Limb(cr, 66.0, 76.0, pose.armFront, 17.0, 9.0, s.shirt, s.skin, 5.5);
    } else {
        Foot(cr, 56.0, hipY, -6.0 + pose.legBack, 13.0, s, false);
        Foot(cr, 72.0, hipY, 6.0 + pose.legFront, 13.0, s, false);
        // The left arm negates its angle, so equal arm values give a mirrored pose; the 16 degrees
        // hold the hands clear of the body. From the front both arms are painted before the body,
        // which covers the shoulders.
        Limb(cr, 50.0, 76.0, -pose.armBack - 16.0, 17.0, 9.0, s.shirt, s.skin, 5.5);
        Limb(cr, 78.0, 76.0, pose.armFront + 16.0, 17.0, 9.0, s.shirt, s.skin, 5.5);
        Body(cr, s);
    }
    Head(cr, s, pose);
    cairo_restore(cr);
}

void AddCharacterFrames(Atlas& atlas)
{
    for (const Skin& s : Skins()) {
        // Gives each frame a fresh transparent canvas and hands it to the atlas under a name such
        // as "boy_Idle_0". The canvas must not be drawn on after the move.
        auto add = [&](const std::string& anim, int index, const Pose& pose) {
            Canvas c(128, 128);
            DrawCharacter(c.Cr(), s, pose);
            atlas.Add(s.id + "_" + anim + "_" + std::to_string(index), std::move(c));
        };
        // Dividing by the frame count lets the sine close without a repeated end frame. The phases
        // are 0, 1, 0 and -1, so the body stretches to 1.025 in frame 1 while narrowing to 0.985,
        // then does the reverse in frame 3.
        for (int i = 0; i < 4; ++i) {
            const double phase = std::sin(2.0 * kPi * i / 4.0);
            Pose p;
            p.squashY = 1.0 + 0.025 * phase;
            p.squashX = 1.0 - 0.015 * phase;
            p.armFront = 8.0 + 4.0 * phase;
            p.armBack = 8.0 + 4.0 * phase;
            p.headTilt = 2.0 * phase;
            add("Idle", i, p);
        }
        for (int i = 0; i < 6; ++i) {
            const double phase = std::sin(2.0 * kPi * i / 6.0);
            Pose p;
            p.side = true;
            // Legs swing opposite to each other, and each arm opposite to the leg of the same
            // name, as in a natural walk. Frame 1 has phase 0.87 and so a front leg at about 24
            // degrees.
            p.legFront = 28.0 * phase;
            p.legBack = -28.0 * phase;
            p.armFront = -30.0 * phase;
            p.armBack = 30.0 * phase;
            // The body is highest, at -3, when the legs pass each other in frames 0 and 3, and
            // drops to -1.5 when they are apart.
            p.bob = -3.0 * std::abs(std::cos(2.0 * kPi * i / 6.0));
            p.headTilt = 3.0;
            add("Move", i, p);
        }
        // Upward offset and arm angle per frame: a crouch on the ground, the rise, the peak with
        // legs spread, and the descent. Both tables must have as many entries as the loop has
        // frames.
        const double jump[4] = {0.0, -7.0, -11.0, -4.0};
        const double arms[4] = {60.0, 140.0, 160.0, 120.0};
        for (int i = 0; i < 4; ++i) {
            Pose p;
            p.bob = jump[i];
            p.squashY = (i == 0) ? 0.92 : 1.03;
            p.squashX = (i == 0) ? 1.06 : 0.98;
            p.armFront = arms[i];
            p.armBack = arms[i];
            p.legFront = (i == 2) ? 10.0 : 0.0;
            p.legBack = (i == 2) ? -10.0 : 0.0;
            p.eyes = Eyes::Happy;
            p.mouth = Mouth::Open;
            add("Win", i, p);
        }
        for (int i = 0; i < 4; ++i) {
            Pose p;
            p.eyes = Eyes::Sad;
            p.mouth = Mouth::Sad;
            // The head sways between -9 and -3 degrees, so it always hangs to the same side.
            p.headTilt = -6.0 + 3.0 * std::sin(2.0 * kPi * i / 4.0);
            p.squashY = 0.97 + 0.01 * std::sin(2.0 * kPi * i / 4.0);
            p.armFront = -4.0;
            p.armBack = -4.0;
            p.tear = true;
            add("Sad", i, p);
        }
        for (int i = 0; i < 4; ++i) {
            Pose p;
            p.eyes = Eyes::Dizzy;
            p.mouth = Mouth::Open;
            p.spin = 40.0 * i;
            // Shrinks through 1, 0.78, 0.56 and 0.34 while the spin advances to 120 degrees. More
            // than five frames would need a smaller step, since the scale would turn negative.
            p.scale = 1.0 - 0.22 * i;
            p.armFront = 120.0;
            p.armBack = 120.0;
            // A figure that drops away has no ground beneath it, so the shadow is switched off.
            p.shadow = 0.0;
            add("Fall", i, p);
        }
    }
}

} // namespace ArtGen
