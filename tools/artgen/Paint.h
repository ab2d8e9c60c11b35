#pragma once

#include "tools/artgen/Color.h"

#include <cairo.h>

#include <functional>
#include <string>

// Drawing helpers shared by every generator: paths, gradients and the "casual game" shape treatment
// (vertical gradient body, top gloss, darker bottom band, outline).
namespace ArtGen::Paint {

using PathFn = std::function<void(cairo_t*)>;

void SetColor(cairo_t* cr, Color c);
void SetVertical(cairo_t* cr, double y0, double y1, Color top, Color bottom);
void SetRadial(cairo_t* cr, double cx, double cy, double radius, Color inner, Color outer);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star with `points` tips, the first pointing up when rotation is 0 (radians, clockwise).
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0.0,
          double roundness = 0.0);
// Regular polygon, first corner pointing up.
void Polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation = 0.0);

struct Fill {
    Color top;
    Color bottom;
    Color outline = kClear;
    double outlineWidth = 0.0;
    double gloss = 0.0;       // alpha of the white highlight over the upper part
    double bottomShade = 0.0; // alpha of the darker band along the bottom
};

// Fills the shape built by `path` over the vertical span [y0, y1] with the full treatment.
void Shape(cairo_t* cr, const PathFn& path, double y0, double y1, const Fill& fill);
// Same colour top and bottom, outline only.
Fill Flat(Color body, Color outline, double width);
// The standard look: gradient from a lighter to a darker tone of `body`, outline a dark tone of it.
Fill Glossy(Color body, double outlineWidth, double gloss = 0.35);

// Strokes the current path with a colour and width (path consumed).
void Stroke(cairo_t* cr, Color c, double width);
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, Color c, double width);

// Text centred on (cx, cy) as a path (DejaVu Sans, bold by default).
void TextPath(cairo_t* cr, const std::string& text, double size, double cx, double cy, bool bold = true);
// Casual title text: thick dark outline, gradient fill and a gloss.
void TitleText(cairo_t* cr, const std::string& text, double size, double cx, double cy, Color top, Color bottom,
               Color outline, double outlineWidth);

} // namespace ArtGen::Paint
