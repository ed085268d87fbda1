#pragma once
// Text formatting shared by the game's screens.
#include <string>

class Helpers {
public:
    // Prices as shown to the player: "999", "1.00K" from a thousand, "1.00M" from a million. Always a point
    // as the decimal separator, whatever the machine's locale.
    static std::string FormatPrice(int price);
};
