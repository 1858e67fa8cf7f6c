#pragma once

class FRandom;

/// Seven marks, a hundred dollars apart, with the price somewhere above the second of them and below the last.
struct PipitScale {
    static constexpr int k_marks = 7;
    static constexpr int k_dollarsPerMark = 100;
    /// Of the scale as it is drawn: the marks stand 108 pixels apart.
    static constexpr int k_pixelsPerHundred = 108;

    int lowest = 0;

    int mark(int index) const { return lowest + index * k_dollarsPerMark; }
    int highest() const { return mark(k_marks - 1); }
    /// How far above the lowest mark a price is drawn, rounded up to the pixel.
    int pixelsAbove(int dollars) const;
};

/// The lowest mark lies a whole hundred, 100 to 599 dollars below the price: `below` of it, rounded down.
PipitScale pipitScaleBelow(int price, int below);
/// The same, for a distance of 100 to 500 dollars drawn at random.
PipitScale dealPipitScale(int price, FRandom& random);

/// The band of the window that catches the price: it starts 6.77 % down the window and is 85.4 % of its height. Both
/// of its edges catch.
struct PipitBand {
    int top = 0;
    int height = 0;

    static PipitBand ofWindow(int windowTop, int windowHeight);
    bool catches(int y) const { return y >= top && y <= top + height; }
};
