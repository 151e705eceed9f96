#pragma once
// The page kit's looks beside the palette: the fixed colours the pages give
// next to the theme's (they stay as given whatever theme is loaded), and the
// style-sheet rules of every named kind. A widget takes a look through its
// `kind` property (and `variant` or `accent` where the kind has several);
// the one global style sheet holds the rules, so a page sets no style sheet
// of its own.

#include <QString>

class QWidget;

#include <array>
#include <string>
#include <vector>

namespace tv::ui {

struct ThemePalette;

struct FixedLooks {
    // Booking: a covered offer, an offer not reachable yet, the slot dots.
    QString OFFER_COVERED_BG = "#0A1A0A";
    QString OFFER_OPEN_BG = "#1A0A0A";
    QString SLOT_LIT = "#3CDC64";
    QString SLOT_FREE = "#2A2A3C";
    QString TRAVEL_HOVER = "#2A0A0A";
    QString ACCEPTED_BG = "#1A3A1A";
    // Events: the cancel button.
    QString DANGER_BG = "#3A1A1A";
    QString DANGER_HOVER = "#4A2020";
    // Week plan: the next-week hint, the holiday tip, the activity cards.
    QString HINT_BG = "#1A1A10";
    QString TIP_BG = "#10101A";
    QString GLASS_BG = "rgba(16,16,30,200)";
    // Set planner: save and clear, the collection's cards and tags.
    QString SAVE_BG = "#001A0A";
    QString SAVE_HOVER = "#002A10";
    QString BUTTON_BG = "#18182A";  // btn_style's plain button
    QString BUTTON_FG = "#F0F0FF";
    QString BUTTON_HOVER = "#10101E";
    QString BUTTON_BORDER = "#2A2A3C";
    QString LIB_FITS = "#1A3A1A";
    QString LIB_MISFIT = "#3A1A1A";
    QString OWN_TAG_BG = "#0A1A1A";
    QString REMIX_TAG_BG = "#1A0A00";
    QString CHECKED_TEXT = "#000000";
    // The new week: the accept toggle.
    QString TOGGLE_BG = "#0A2A0A";
    // Dashboard: the room's frame, the figures box, the burnout warning.
    QString ROOM_BG = "#050510";
    QString FIGURES_BG = "rgba(12,12,24,220)";
    QString BURNOUT_BG = "#2A0000";
    // Shop: the hint box when no music catalogue was scanned yet.
    QString CATALOG_HINT_BG = "#1A0A00";
    // Studio: the incident popup's ground.
    QString INCIDENT_BG = "#0A0A18";
    // Mixtapes and residencies: the top grade, the tracklist's and the
    // waiting application's cards, the add and submit buttons, the bars' ground.
    QString GRADE_S = "#FFD700";
    QString MIX_TRACK_BG = "#0A0A1A";
    QString MIX_WAITING_BG = "#1A0A00";
    QString MIX_ADD_BG = "#1A3A1A";
    QString MIX_SUBMIT_BG = "#1A2A0A";
    QString PROFILE_BAR_BG = "#1A1A2A";
    QString DELETE_DIALOG_BG = "#0A0A18";
    // Charts: the own entry's row and the position box, the top ten, the
    // rest in two alternating grounds with their edge.
    QString CHART_OWN_BG = "#1A1A2E";
    QString CHART_TOP_BG = "#111118";
    QString CHART_EVEN_BG = "#0E0E0E";
    QString CHART_ODD_BG = "#0A0A0A";
    QString CHART_EDGE = "#1A1A1A";
    // Collection: the hot style's box.
    QString HOT_BG = "#1A0A00";
    // Social: a post that can go out, and its button.
    QString POST_OPEN_BG = "#1A0A14";
    QString POST_BG = "#3A0A24";
    QString POST_HOVER = "#5A1038";
    // Score: the human's row. Achievements: an unlocked one, the hint.
    QString SCORE_HUMAN_BG = "#12122A";
    QString ACHIEVED_BG = "#1A1A08";
    // Settings: the mute button, the own-music button, the catalogue box.
    QString MUTE_ON_BG = "#2A0808";
    QString MUTE_HOVER = "#2A1A2A";
    QString OWN_MUSIC_BG = "#0A2A1A";
    QString OWN_MUSIC_FG = "#3CDC64";
    QString OWN_MUSIC_HOVER = "#0F3A22";
    QString NO_MUSIC_HOVER = "#1A1A30";
    QString CATALOG_EDGE = "#1A3A1A";
    // Calendar: the current week's header, a warning's card, every other card.
    QString CAL_NOW_BG = "#1A1A00";
    QString CAL_WARNING_BG = "#1A0A0A";
    QString CAL_ENTRY_BG = "#0A0A14";
    // Start menu: its buttons' glass, the language flags (the current one
    // tinted orange), the check box's ground.
    QString MENU_BUTTON_BG = "rgba(16,16,30,200)";
    QString MENU_BUTTON_HOVER = "rgba(30,30,50,220)";
    QString FLAG_BG = "rgba(16,16,30,180)";
    QString FLAG_EDGE = "#2A2A3A";
    QString FLAG_CURRENT_BG = "rgba(250,76,41,30)";
    QString FLAG_HOVER = "rgba(250,76,41,40)";
    // Saving: the window's dark ground, its text, the name field's ground,
    // the cancel button's grey.
    QString SAVE_DIALOG_BG = "#0A0A18";
    QString SAVE_DIALOG_TEXT = "#F0F0FF";
    QString SAVE_FIELD_BG = "#0C0C1E";
    QString SAVE_CANCEL = "#9090B0";
    // The music scanner: the scan button's ground, the info box's when the
    // catalogue is there and when the scan failed.
    QString SCAN_BG = "#0A1400";
    QString SCAN_OK_BG = "#0A1A0A";
    QString SCAN_ERROR_BG = "#1A0A0A";
    // The start menu's credits window: ground, text, edges, the header's and
    // footer's bars, the grey of the small texts, the chosen tab, the orange,
    // the scroll bar's track and the close button's ground.
    QString CREDITS_BG = "#06060E";
    QString CREDITS_TEXT = "#F0F0FF";
    QString CREDITS_EDGE = "#1A1A2A";
    QString CREDITS_BAR = "#0A0A18";
    QString CREDITS_DIM = "#9090B0";
    QString CREDITS_TAB_SELECTED = "#1A1A2E";
    QString CREDITS_ACCENT = "#FA4C29";
    QString CREDITS_SCROLL = "#0C0C1E";
    QString CREDITS_BUTTON_BG = "#10101E";
    // Its texts: the sub-headings and links, the track list's label, the
    // rights notes, and the music's and fonts' headings.
    QString CREDITS_SUB = "#00DCC8";
    QString CREDITS_BODY = "#CCCCDD";
    QString CREDITS_YELLOW = "#FFDC3C";
    QString CREDITS_GREEN = "#3CDC64";
    QString CREDITS_VIOLET = "#A050DC";
    // The navigation bar: its ground, the dividers, the closed groups' grey,
    // the open group's ground and a hovered one's.
    QString NAV_BG = "#0A0A16";
    QString NAV_DIVIDER = "#1C1C2C";
    QString NAV_IDLE = "#707090";
    QString NAV_OPEN_BG = "#14142A";
    QString NAV_HOVER_BG = "#10101E";
    // A group's panel: its ground, the lines between rows, the open page's
    // row and a hovered one.
    QString NAV_PANEL_BG = "#0E0E1C";
    QString NAV_PANEL_SEP = "#1A1A2C";
    QString NAV_ROW_ACTIVE = "#1A1A2E";
    QString NAV_ROW_HOVER = "#1E1E32";
    // Footer: the exit button's edge and its hovered ground. Exit dialog:
    // the confirm button's ground.
    QString FOOTER_EXIT_EDGE = "#2A2A3A";
    QString FOOTER_EXIT_HOVER = "#1A0808";
    QString EXIT_CONFIRM_BG = "#2A0808";
};

const FixedLooks& looks();

// The drawn rooms of the dashboard when no picture or video of the player's
// own stands in: the studio by its level, the venue by the stage.
struct RoomLooks {
    QString STUDIO_TOP = "#08080F";
    QString STUDIO_BOTTOM = "#0D0818";
    QString STUDIO_FLOOR = "#0A0A15";
    QString STUDIO_FLOOR_LINE = "#1A1A30";
    QString DESK_TOP = "#1A1020";
    QString DESK_BODY = "#120E18";
    QString CONTROLLER = "#2A1840";
    QString CONTROLLER_TOP = "#3A2050";
    QString SPEAKER_EDGE = "#303060";
    QString SPEAKER_FACE = "#1E1E30";
    QString SPEAKER_CONE = "#0A2040";
    QString SCREEN_EDGE = "#003050";
    QString SCREEN_WAVE = "#00A0C0";
    QString DECK = "#241428";
    QString MIXER = "#1A1028";
    QString KEYS_EDGE = "#502080";
    QString KEY_BLACK = "#101010";
    QString KEY_WHITE = "#F0F0F0";
    QString CAPTION_DIM = "#303050";
    QString VENUE_BG = "#050510";
    // The lights of each stage, middle one first.
    std::array<std::vector<QString>, 5> VENUE_LIGHTS{{{"#600830"},
                                                       {"#600830", "#083060"},
                                                       {"#800830", "#0830A0", "#205010"},
                                                       {"#A00A30", "#0A30C0", "#305010", "#A01005"},
                                                       {"#C00A30", "#0A30E0", "#408010", "#C01005", "#300A80"}}};
    QString LIGHT_END = "#00000000";
    QString VENUE_FLOOR_TOP = "#180818";
    QString VENUE_FLOOR_BOTTOM = "#080508";
    QString STAGE_TOP = "#2A1840";
    QString STAGE_BODY = "#1A1028";
    QString BOOTH = "#241838";
    std::array<QString, 5> CROWD{"#C060C0", "#8040A0", "#A050B0", "#D070D0", "#6030A0"};
};

const RoomLooks& room_looks();

// The statistics charts: the plot's ground, frame, text and grid, and the
// income kinds' colours.
struct ChartLooks {
    QString BG = "#0C0C18";
    QString FRAME = "#2A2A3C";
    QString TEXT = "#C0C0D8";
    QString GRID = "#1E1E30";
    QString GIGS = "#FA4C29";
    QString STREAMING = "#00DCC8";
    QString RESIDENT = "#A050DC";
    QString MERCH = "#DC50A0";
    QString TRACKS = "#FFCC44";
    QString REMIX = "#3CDC64";
    QString TAB_CHECKED = "#14142A";
};

const ChartLooks& chart_looks();

// The highscore lists: the podium's metals and its rows' ground, and the
// upload and join buttons.
struct ScoreLooks {
    QString GOLD = "#FFD700";
    QString SILVER = "#C0C0C0";
    QString BRONZE = "#CD7F32";
    QString PODIUM_BG = "#1A1500";
    QString UPLOAD_BG = "#001A14";
    QString UPLOAD_HOVER = "#00261D";
    QString JOIN_BG = "#0A1A00";
    QString JOIN_HOVER = "#102600";
};

const ScoreLooks& score_looks();

// The world pages: the map's sea, the open clubs' rows and the legend's
// dots; the tour cards, open and locked; the travel page's trip cards and
// gig cards.
struct MapLooks {
    QString MAP_BG = "#060612";
    QString CLUB_OPEN_BG = "#0A1A0A";
    QString LEGEND_LOCAL = "#3CDC64";
    QString LEGEND_REGIONAL = "#00DCC8";
    QString LEGEND_NATIONAL = "#FFDC3C";
    QString LEGEND_INTL = "#FA4C29";
    QString LEGEND_LOCATION = "#FFFFFF";
    QString LEGEND_TRAVEL = "#00DCC8";
    QString LEGEND_GIG = "#FA4C29";
    QString LEGEND_ROUTE = "#FFA500";
    QString TOUR_OPEN_BG = "#0E0E20";
    QString TOUR_LOCKED_BG = "#090910";
    QString TOUR_LOCKED_EDGE = "#252535";
    QString TOUR_LOCKED_NAME = "#606080";
    QString TOUR_LOCKED_STAGE = "#404060";
    QString TOUR_LOCKED_TEXT = "#505060";
    QString TOUR_LOCKED_HINT = "#555570";
    QString TRIP_BG = "#0A1A1A";
    QString GIG_COVERED_BG = "#0A1A0A";
    QString GIG_OPEN_BG = "#1A0A00";
    QString TERMINATE_HOVER_TEXT = "#FFFFFF";
};

const MapLooks& map_looks();

// The remix page and its wave-cut canvas: an urgent offer, the result
// dialog's ground, and the canvas's ground, wave, transients and cut grades.
struct WaveLooks {
    QString URGENT_BG = "#1A0500";
    QString RESULT_BG = "#0A0A18";
    QString CANVAS_BG = "#06060E";
    QString GUIDE = "#1A1A2A";
    QString CENTRE = "#3A3A5A";
    QString FILL = "#1A3A5A";  // drawn at alpha 90
    QString CURVE = "#4A7AAA";
    QString HIT = "#00FF88";
    QString FAKE = "#FF6622";
    QString CUT_GOOD = "#00FF88";
    QString CUT_NEAR = "#FFCC00";
    QString CUT_BAD = "#FF4444";
    QString CUT_FAKE = "#FF2200";
};

const WaveLooks& wave_looks();

// A remix grade's colour: S gold, A green, B cyan, C yellow, D red, any
// other white.
QString grade_colour(const std::string& grade);

// The career pages: the skill tree's map and its panel, the market's trend.
struct CareerLooks {
    QString SKILL_TITLE = "#A050DC";
    QString SKILL_POINTS = "#FFDC3C";
    QString SKILL_DIM = "#7070A0";
    QString SKILL_HEADING = "#9090B0";
    QString SKILL_DESC = "#CCCCDD";
    QString SKILL_COST_LOCKED = "#555577";
    QString SKILL_REQ_MISSING = "#666688";
    QString CANVAS_BG = "#06060E";
    QString CANVAS_FRAME = "#1A1A2A";
    QString CANVAS_SCROLL = "#10101E";
    QString CANVAS_HANDLE = "#2A2A4A";
    QString NODE_BG = "#0C0C1E";
    QString NODE_FRAME = "#1E1E32";
    QString NODE_SELECTED = "#FFFFFF";
    QString NODE_NAME_DIM = "#5555AA";
    QString LEGENDARY = "#FFD700";
    QString LEGENDARY_DIM = "#554433";
    QString COST_DONE = "#3CDC64";
    QString COST_OPEN = "#FFDC3C";
    QString COST_DIM = "#444466";
    QString CROSS_EDGE = "#FFDC3C";
    QString BRANCH_TEXT_UNKNOWN = "#888888";
    QString BRANCH_UNKNOWN = "#444444";
    QString UNLOCK_BG = "#1A3A1A";
    QString UNLOCK_HOVER_TEXT = "#000000";
    // The market: the trend card, the top genre's bar and the others'.
    QString TREND_BG = "rgba(250,76,41,15)";
    QString TREND_BAR = "#FA4C29";
    QString GENRE_BAR = "#7040B0";
};

const CareerLooks& career_looks();

// The content editor keeps its own fixed colours whatever the theme: its
// table (the names its pages give a look by), the record dialogs' darker
// table, and the grounds of its banners, previews and splash.
struct EditorLooks {
    QString BG = "#06060E";
    QString BG2 = "#0C0C18";
    QString PANEL = "#10101E";
    QString PANEL2 = "#18182A";
    QString BORDER = "#303048";
    QString ORANGE = "#FA4C29";
    QString CYAN = "#00DCC8";
    QString YELLOW = "#FFDC3C";
    QString GREEN = "#3CDC64";
    QString RED = "#DC3C3C";
    QString GRAY2 = "#787890";
    QString GRAY3 = "#A0A0B4";
    QString WHITE = "#F0F0FF";
    QString SELECTED_TEXT = "#000";
    // The drop-down boxes.
    QString COMBO_BG = "#1A1A2A";
    QString COMBO_TEXT = "#E0E0FF";
    QString COMBO_EDGE = "#4A4A6A";
    // The record dialogs and the style picker: ground, labels, fields, the
    // confirm and cancel buttons, a chosen and an unchosen style, the rule
    // above the buttons and the edges of the German and English boxes.
    QString DIALOG_BG = "#0D1117";
    QString DIALOG_LABEL = "#9090B0";
    QString FIELD = "#1A1A2A";
    QString FIELD_TEXT = "#E0E0FF";
    QString FIELD_EDGE = "#2A2A4A";
    QString OK_BG = "#1A2A1A";
    QString OK_TEXT = "#60C060";
    QString OK_EDGE = "#2A4A2A";
    QString OK_HOVER = "#2A3A2A";
    QString CANCEL_BG = "#2A1A1A";
    QString CANCEL_TEXT = "#C06060";
    QString CANCEL_EDGE = "#4A2A2A";
    QString CHOSEN_BG = "#1A3A0A";
    QString CHOSEN_TEXT = "#80FF40";
    QString CHOSEN_EDGE = "#40A020";
    QString UNCHOSEN_TEXT = "#6060A0";
    QString DIALOG_RULE = "#2A2A3A";
    QString GERMAN_EDGE = "#4A3A1A";
    QString ENGLISH_EDGE = "#1A3A1A";
    QString ENGLISH_TEXT = "#C0E0C0";
    // Media: the converter found or missing, the previews' ground, the mark
    // of a video without a frame, the player's ground.
    QString FOUND_BG = "#0A1A0A";
    QString FOUND_EDGE = "#204020";
    QString MISSING_BG = "#1A0A0A";
    QString MISSING_EDGE = "#402020";
    QString MISSING_TEXT = "#FF8040";
    QString PREVIEW_BG = "#08080F";
    QString NO_FRAME = "#606060";
    QString VIDEO_BG = "#050510";
    // The loading splash and its bar's trough.
    QString SPLASH_BG = "#0A0A0F";
    QString SPLASH_TROUGH = "#1A1A1A";
    QString SPLASH_TROUGH_EDGE = "#333";
};

const EditorLooks& editor_looks();
// An editor colour by its name ("ORANGE", "MISSING_TEXT", …); WHITE for a
// name it does not have.
QString editor_colour(const std::string& name);
// The editor window's one style sheet, in its fixed colours and the family
// given: the base rules of its widgets and the rules of its kinds. Set on the
// window (and on a dialog of the editor shown without it) only: the editor's
// rules must outrank the game's global sheet inside it.
QString editor_qss(const QString& font_family);
// Puts the editor's sheet (built once per font family) on the editor window
// or on a dialog of the editor shown without it.
void use_editor_sheet(QWidget* w, const QString& font_family);

// The framed dialogs of the end of the week: the ground of each panel.
struct DialogLooks {
    QString NEGOTIATION_BG = "#0A0A18";
    QString STAGE_UP_BG = "#070714";
    QString CRISIS_BG = "#0A0808";
    QString BURNOUT_BG = "#0A0408";
    QString OPTION_HOVER = "#1A1A2E";
    QString CRISIS_HOVER = "#1A1508";
    QString BURNOUT_BUTTON_BG = "#3A0808";
    QString BURNOUT_BUTTON_HOVER = "#5A0A0A";
    QString STAGE_GO_HOVER = "rgba(250,76,41,40)";
    QString ACCEPT_HOVER = "#00CC44";
    QString REFUSE_HOVER = "#CC2222";
    QString DARK_BUTTON_HOVER = "#222236";
    QString BUTTON_HOVER_TEXT = "#000000";
};

const DialogLooks& dialog_looks();

// The credits page's own colours, whatever the theme: headings, text,
// links, its ground and its tab bar.
struct CreditsPageLooks {
    QString HEADING = "#FA4C29";
    QString SUB = "#00E8D8";
    QString TEXT = "#E8E8F0";
    QString DIM = "#B0B0C8";
    QString ACCENT = "#FFE040";
    QString GREEN = "#40E080";
    QString VIOLET = "#C080FF";
    QString LINK = "#60D0FF";
    QString BG = "#08080F";
    QString DIVIDER = "#2A2A40";
    QString BAR = "#0D0D1A";
    QString TAB_TEXT = "#8080A0";
    QString TAB_SELECTED = "#14142A";
};

const CreditsPageLooks& credits_page_looks();

// The card that names the background music's track: its own dark ground
// and cyan frame, whatever the theme.
struct NowPlayingLooks {
    QString BG = "#0D0D1A";
    QString FRAME = "#00DCC8";
    QString TITLE = "#F0F0FF";
    QString ARTIST = "#C0C0D8";
    QString GENRE = "#808098";
    QString DIM = "#606080";
    QString CLOSE_HOVER = "#DC3C3C";
    QString COVER_BG = "#1A1A2E";
};

const NowPlayingLooks& now_playing_looks();

// The progress popup of loading and starting: its ground and the bar's
// trough, with an accent of the content palette (orange or cyan).
struct ProgressLooks {
    QString BG = "#0A0A0F";
    QString TROUGH = "#1A1A1A";
    QString TROUGH_EDGE = "#333";
};

const ProgressLooks& progress_looks();

// The window's own dialogs keep one fixed palette whatever the theme: the
// colours of the content tables under the palette's names, in the theme's
// font family.
const ThemePalette& fixed_palette();
ThemePalette fixed_palette_in(const QString& font_family);
// A fixed palette colour by its name; WHITE for a name it does not have.
QString fixed_colour_named(const std::string& name);
// Marks a dialog as drawn in the fixed palette: the kinds inside it (and the
// dialog itself) take their rules from a sheet of its own in those colours.
void use_fixed_palette(QWidget* dialog);

// The kinds' rules for the global style sheet, in the palette given.
// With `week_dialogs`, the kinds of the end-of-week dialogs too: those
// dialogs keep the fixed palette and carry them in their own sheet.
QString kit_qss(const ThemePalette& c, bool week_dialogs = false);
// The start's screens and dialogs and the window's own bars and dialogs:
// a sheet of their own (see use_shell_looks), apart from the global one.
QString shell_qss(const ThemePalette& c);
// Its first part: the start menu's own looks and its catalogue hint's.
QString start_menu_qss(const ThemePalette& c);
// The credits' tabs, texts and links, which the credits page and the start
// menu's credits window both show.
QString credits_kit_qss(const ThemePalette& c);

// A theme palette colour by its name ("GREEN", "RED", …); WHITE for a name
// the palette does not have.
QString colour_named(const std::string& name);

}  // namespace tv::ui
