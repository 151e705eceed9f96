#pragma once
// The fixed colour palette of the main window's own dialogs, the stage
// colours and the player colours. It deliberately stays apart from the
// themeable page palette: these colours never follow the theme file.
#include <array>
#include <string_view>
#include <utility>

namespace tv::palette {

inline constexpr std::string_view BG = "#06060E";
inline constexpr std::string_view BG2 = "#0C0C18";
inline constexpr std::string_view PANEL = "#10101E";
inline constexpr std::string_view PANEL2 = "#18182A";
inline constexpr std::string_view BORDER = "#303048";
inline constexpr std::string_view BORDER2 = "#484864";
inline constexpr std::string_view ORANGE = "#FA4C29";
inline constexpr std::string_view ORANGE_DIM = "#96321A";
inline constexpr std::string_view CYAN = "#00DCC8";
inline constexpr std::string_view CYAN_DIM = "#008276";
inline constexpr std::string_view YELLOW = "#FFDC3C";
inline constexpr std::string_view YELLOW_DIM = "#A08A24";
inline constexpr std::string_view GREEN = "#3CDC64";
inline constexpr std::string_view GREEN_DIM = "#248240";
inline constexpr std::string_view RED = "#DC3C3C";
inline constexpr std::string_view RED_DIM = "#822424";
inline constexpr std::string_view PURPLE = "#A050DC";
inline constexpr std::string_view PURPLE_DIM = "#5A2E82";
inline constexpr std::string_view PINK = "#DC50A0";
inline constexpr std::string_view BLUE = "#3C8CDC";
inline constexpr std::string_view GRAY = "#505064";
inline constexpr std::string_view GRAY2 = "#787890";
inline constexpr std::string_view GRAY3 = "#A0A0B4";
inline constexpr std::string_view WHITE = "#FFFFFF";
inline constexpr std::string_view BLACK = "#000000";

// Every colour by name, for code that looks a colour up by its name.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 25> ALL{{
    {"BG", BG}, {"BG2", BG2}, {"PANEL", PANEL}, {"PANEL2", PANEL2},
    {"BORDER", BORDER}, {"BORDER2", BORDER2}, {"ORANGE", ORANGE}, {"ORANGE_DIM", ORANGE_DIM},
    {"CYAN", CYAN}, {"CYAN_DIM", CYAN_DIM}, {"YELLOW", YELLOW}, {"YELLOW_DIM", YELLOW_DIM},
    {"GREEN", GREEN}, {"GREEN_DIM", GREEN_DIM}, {"RED", RED}, {"RED_DIM", RED_DIM},
    {"PURPLE", PURPLE}, {"PURPLE_DIM", PURPLE_DIM}, {"PINK", PINK}, {"BLUE", BLUE},
    {"GRAY", GRAY}, {"GRAY2", GRAY2}, {"GRAY3", GRAY3}, {"WHITE", WHITE}, {"BLACK", BLACK},
}};

}  // namespace tv::palette

namespace tv {

// Player n (the human first, then the rivals) wears colour n % 4.
inline constexpr std::array<std::string_view, 4> PLAYER_COLORS{
    palette::ORANGE, palette::CYAN, palette::GREEN, palette::PINK};

}  // namespace tv
