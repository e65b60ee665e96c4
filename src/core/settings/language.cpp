// The language file's entries, their English defaults and the captions built from them.
#include "core/settings/language.h"

#include <functional>

#include "core/io/file_io.h"
#include "core/settings/ini_file.h"
#include "core/settings/message_texts.h"
#include "core/settings/text_encoding.h"
#include "core/text/error.h"

namespace velkaro {

namespace {

using Lookup = std::function<std::string(const char* section, const char* key, const char* fallback)>;

// The entries in file order; each is looked up once, so `get` also lists them.
LanguageTexts zbuduj(const Lookup& get, const std::string& versja) {
    // Fields not assigned here keep their LanguageTexts defaults; teksty_jezyka fills some of them
    // afterwards.
    LanguageTexts t;
    // captions maps a control name, optionally with ".hint" or ".itemN" after it, to its text.
    auto& c = t.captions;
    // Each helper binds one section of the language file: menu, buttons, pages, utils or infos.
    // They hold get by reference, which lives until zbuduj returns.
    const auto menu = [&](const char* key, const char* fallback) { return get("menu", key, fallback); };
    const auto button = [&](const char* key, const char* fallback) { return get("buttons", key, fallback); };
    const auto page = [&](const char* key, const char* fallback) { return get("pages", key, fallback); };
    const auto util = [&](const char* key, const char* fallback) { return get("utils", key, fallback); };
    const auto info = [&](const char* key, const char* fallback) { return get("infos", key, fallback); };
    // Prefix for the settings window's controls. Names without a form prefix are used as they
    // stand.
    const std::string U = "TForm_ustaw.";

    c["Plik1"] = menu("file", "File");
    c["Wczytajbmp1"] = menu("loadbmp", "Load picture");
    c["Zapiszbmp1"] = menu("savebmp", "Save bmp file");
    c["Edycja1"] = menu("edit", "Edit");
    c["Ustawienia1"] = menu("utils", "Parameters");
    c["Pomoc2"] = menu("help", "Help");
    c["Koniec1"] = menu("quit", "Quit");
    c["Zamienaskalszaroci1"] = menu("convert_to_grayscale", "Convert to grayscale");
    c["Odwrkolory1"] = menu("negation", "Negation");
    c["Zamienaczrnobio1"] = menu("convert_to_bw", "Convert to black&white");
    c["ylkokrawdzie1"] = menu("to_border", "To border");
    c["Zamiewkafelek1"] = menu("change_tiles", "Change the tiles");
    c["Zamienawcinitykafelek1"] = menu("change_tiles_down", "Change the tiles down");
    c["Usukolorszary1"] = menu("remove_gray", "Remove the gray");
    c["Usuwybranykolor1"] = menu("remove_sel_col", "Remove the selected color");
    c["Wyostrz1"] = menu("sharpen", "sharpen");

    c["TForm_pomoc.BitBtn1"] = button("close", "Close");
    // The hint reuses the menu's loadbmp entry, so one file entry sets both texts, and
    // klucze_jezyka lists that key twice.
    c["Image11.hint"] = menu("loadbmp", "Load picture");
    c["Image4.hint"] = button("zoom", "zoom in");
    c["Image5.hint"] = button("zoom_out", "zoom out");
    c["Image2.hint"] = button("gray", "to gray");
    c["Image3.hint"] = button("inversion", "inversion");
    c["Image10.hint"] = button("bw", "to black & white");
    c["Image9.hint"] = button("contours", "contours");
    c["Image18.hint"] = button("cut_black", "cut black");
    c["SpeedButton1"] = button("3D_preview", "3D preview");
    c["Image12.hint"] = button("quit", "Quit");
    // Both hints look up execute_hint. With the key present, the second differs only by the
    // appended " 2.5D". With it absent, the fallbacks give "Export BMP -> G-CODE 3D" and "Export
    // BMP -> G-CODE 2.5D".
    c["Image13.hint"] = button("execute_hint", "Export BMP -> G-CODE 3D");
    c["Image14.hint"] = button("execute_hint", "Export BMP -> G-CODE") + " 2.5D";
    c["Image15.hint"] = button("export_hint", "export to cloud of points");
    c["Image16.hint"] = button("export_ply", "export to PLY");
    c["Image17.hint"] = button("export_stl", "export to STL");

    // The main title is always the page text, a space, and versja.
    c["TForm1"] = page("mainwindow", "Converter KYV v.") + " " + versja;
    c["GroupBox1"] = page("obitmap", "bitmap");
    c["GroupBox2"] = page("orelief", "bas-relief");
    c["ScrollBox1.hint"] = page("scrolhint", "mouse scroll wheel maximizes and minimizes the view");
    // Same key as the Ustawienia1 menu item, but with a lower-case fallback, so the two differ
    // only when the file lacks the key.
    c["TForm_ustaw"] = menu("utils", "parameters");
    c["TForm_pomoc"] = menu("help", "help");
    c["TForm_pomoc.TabSheet4"] = page("aprogramm", "About programm");
    c["TForm_pomoc.TabSheet5"] = page("aauthor", "About Author");

    c[U + "Button1"] = util("bsellang", "Select language");
    c[U + "BitBtn1"] = util("bclose", "Exit");
    c[U + "BitBtn2"] = util("bsclose", "Save and Exit");

    // The txt_ fields are kept in the result and also composed into captions below. Each composed
    // caption must come after the field it uses is assigned, or it would take the field's default.
    t.txt_zrodlo = info("source", "source");
    t.txt_wielkosc = info("size", "size");
    t.txt_srednfreza = info("diametercutter", "diameter of cutter");
    t.txt_strategy = info("strategy", "startegy");
    t.txt_white = info("white", "white");
    t.txt_black = info("black", "black");
    t.txt_najjasniejszy = info("brightest", "brightest");
    t.txt_najciemniejszy = info("darkest", "darkest");
    t.txt_frame = info("frame", "frame");
    c[U + "GroupBox1"] = t.txt_frame;
    t.txt_lenght = info("lenght", "lenght");
    t.txt_zapiswplk = info("savefile", "save to file");
    t.txt_generating = info("generating", "generating");
    t.txt_chmurap = info("cloud_of_point", "cloud of point");
    t.txt_step = info("step", "step");
    t.txt_cutter = info("cutter", "cutter");
    c[U + "GroupBox2"] = t.txt_cutter;
    t.txt_depth = info("depth", "depth");
    c[U + "GroupBox5"] = t.txt_depth;
    // Composite captions: with the fallbacks, Label35 reads "depth Z G00" and Label6 reads "depth
    // Z min.".
    c[U + "Label35"] = t.txt_depth + " Z G00";
    c[U + "Label6"] = t.txt_depth + " Z min.";
    c[U + "Label38"] = t.txt_depth + " Z max.";
    c[U + "Label29"] = t.txt_srednfreza;
    // With the fallback this gives "% diameter of cutter".
    c[U + "Label10"] = "% " + t.txt_srednfreza;
    c[U + "RadioGroup4"] = t.txt_strategy;
    // With the fallback this gives "+ frame ?".
    c[U + "CheckBox1"] = "+ " + t.txt_frame + " ?";
    c[U + "Label9"] = "Z " + t.txt_frame + " mm";
    t.txt_distance = info("distance", "distance");
    c[U + "Label8"] = t.txt_distance + " mm";
    t.txt_genernrl = info("num_lines", "shall lines be numbered?");
    t.txt_yes = info("yes", "Yes");
    t.txt_no = info("no", "No");
    // The question mark is appended to the lookup, so "shall lines be numbered?" becomes "shall
    // lines be numbered? ?" with the fallback.
    c[U + "RadioGroup2"] = t.txt_genernrl + " ?";
    c[U + "RadioGroup2.item0"] = t.txt_no;
    c[U + "RadioGroup2.item1"] = t.txt_yes;
    t.txt_decimal = info("decimal", "decimal point");
    c[U + "rg_znak"] = t.txt_decimal;
    t.txt_kropka = info("dot", ". dot");
    t.txt_przecinek = info("comma", ", comma");
    c[U + "rg_znak.item0"] = t.txt_kropka;
    c[U + "rg_znak.item1"] = t.txt_przecinek;
    t.txt_feedrate = info("feedrate", "feedrate");
    c[U + "GroupBox3"] = t.txt_feedrate + " G01";
    c[U + "Label39"] = t.txt_feedrate + "(F) Max";
    c[U + "Label5"] = t.txt_feedrate + "(F) Min";

    c[U + "GroupBox4"] = util("courses", "number of sequences");
    // Unlike the other txt_ fields, this one comes from the utils section.
    t.txt_przebieg = util("course", "course");
    // Built from four infos entries. With the fallbacks it reads "white ->Z min., black->Z max.".
    c[U + "RadioGroup4.item0"] = t.txt_white + " ->Z min., " + t.txt_black + "->Z max.";
    c[U + "RadioGroup4.item1"] = t.txt_najjasniejszy + "->Z min., " + t.txt_najciemniejszy + "->Z max.";
    c[U + "Label12"] = util("maxdepth1", "Max.depth of a single sequence");
    c[U + "RG_sciezka"] = util("level_z_from_y", "Z from many Y");
    c[U + "RG_sciezka.item0"] = util("levelmax", "highest");
    c[U + "RG_sciezka.item1"] = util("levelaverage", "average");
    c[U + "RG_sciezka.item2"] = util("levellowest", "lowest");
    c[U + "cb_usf"] = util("if_diametercutter", "cutter diameter ?");
    c[U + "cb_usf.hint"] = util("if_diametercutterh", "shall the cutter diameter be taken into account?");
    c[U + "CheckBox2"] = util("if_depth", "if depth");
    c[U + "CheckBox3"] = util("if_singlecourse", "single sequence?");
    // Stored only in the result; no caption here uses it.
    t.txt_testjas = info("test_brightness", "brightness testing");
    c[U + "cb_krpoi"] = util("dot_after_int", "dot after integer ?");
    c[U + "gb_chm"] = t.txt_chmurap;
    c[U + "labsephp"] = util("sep_cloud_xyz", "separator xyz");
    // This reads utils/decimal, a separate entry from the infos/decimal used for rg_znak, so the
    // two captions can differ.
    c[U + "GroupBox6"] = util("decimal", "decimal point");
    c[U + "GroupBox8"] = util("direction", "direction");
    c[U + "GroupBox9"] = util("start_codes", "start codes");
    c[U + "GroupBox10"] = util("end_codes", "end codes");
    c[U + "CheckBox4"] = util("auto_review", "Auto Review");
    c[U + "CheckBox5"] = util("review_progress", "Review the progress");
    c[U + "GroupBox11"] = util("conv_plot_unit", "Conversion of plotter unit");
    return t;
}

// Captions of the controls this program adds to the designed windows, from the file's own
// section "velkaro", so the designed entries stay as they are.
void velkaro_captions(const IniFile& ini, std::map<std::string, std::string>& c) {
    // Looks only in the velkaro section and returns the fallback when the key is absent. These
    // lookups do not go through zbuduj's lookup, so klucze_jezyka does not list them.
    const auto get = [&](const char* key, const char* fallback) {
        return ini.get("velkaro", key).value_or(fallback);
    };
    const std::string U = "TForm_ustaw.";
    // Items 0 to 3 follow the cutter shape group's order: none, flat, ball, V.
    c[U + "GroupBoxToolShape"] = get("cutter_shape", "cutter shape");
    c[U + "GroupBoxToolShape.item0"] = get("shape_none", "none");
    c[U + "GroupBoxToolShape.item1"] = get("shape_flat", "flat");
    c[U + "GroupBoxToolShape.item2"] = get("shape_ball", "ball");
    c[U + "GroupBoxToolShape.item3"] = get("shape_v", "V");
    c[U + "LabelToolAngle"] = get("shape_angle", "angle of V");
    c[U + "GroupBoxMachine"] = get("machine", "Machine");
    c[U + "GroupBoxRough"] = get("rough", "Roughing");
    c[U + "LabelRoughTool"] = get("rough_tool", "Cutter (flat:D, ball:D)");
    c[U + "LabelRoughStepdown"] = get("rough_stepdown", "Layer depth");
    c[U + "LabelRoughStepover"] = get("rough_stepover", "Stepover (mm, P%)");
    c[U + "LabelRoughLeave"] = get("rough_leave", "Stock to leave");
    c[U + "LabelRoughFeed"] = get("rough_feed", "Feed");
    c[U + "LabelRoughPlunge"] = get("rough_plunge", "Plunge feed");
    c[U + "LabelFinishTool"] = get("finish_tool", "Cutter");
    c[U + "LabelFinishPattern"] = get("finish_pattern", "Pattern");
    c[U + "LabelFinishScallop"] = get("finish_scallop", "Scallop");
    c[U + "LabelFinishStepover"] = get("finish_stepover", "Stepover");
    c[U + "LabelFinishFeed"] = get("finish_feed", "Feed");
    c[U + "LabelFinishTolerance"] = get("finish_tolerance", "Tolerance");
    c[U + "LabelMachineRateX"] = get("machine_rate_x", "X max rate");
    c[U + "LabelMachineRateY"] = get("machine_rate_y", "Y max rate");
    c[U + "LabelMachineRateZ"] = get("machine_rate_z", "Z max rate");
    c[U + "LabelMachineAccelX"] = get("machine_accel_x", "X acceleration");
    c[U + "LabelMachineAccelY"] = get("machine_accel_y", "Y acceleration");
    c[U + "LabelMachineAccelZ"] = get("machine_accel_z", "Z acceleration");
    c[U + "LabelMachineJunction"] = get("machine_junction", "junction deviation");
    c[U + "LabelMachineIdleDelay"] = get("machine_idle_delay", "idle delay");
    c[U + "LabelMachineArcTolerance"] = get("machine_arc_tolerance", "arc tolerance");
    c[U + "ButtonLoadGrbl"] = get("machine_load_grbl", "Load GRBL settings…");
    c[U + "CheckBoxSimAuto"] = get("sim_auto", "Auto review 3D also simulates");
    c[U + "CheckBoxDepth16"] = get("depth_16", "16-bit depth");
    // The 3D and functions windows, undo, cancel and the other captions the program adds.
    static constexpr struct {
        // Each row gives the caption name set in c, the velkaro key looked up, and the text used
        // when that key is absent. Several rows share a key (finishing, cancel, share_hint), so
        // one file entry sets several captions.
        const char* target;
        const char* key;
        const char* fallback;
    } kOwn[] = {
        {"Cofnij1", "undo", "Undo"},
        {"Roughing1", "roughing", "Roughing"},
        {"ImageRough.hint", "roughing_hint", "Roughing with a second cutter -> G-CODE"},
        {"ButtonCancel", "cancel", "Cancel"},
        {"ImageFinish.hint", "finishing", "Finishing"},
        {"Finishing1", "finishing", "Finishing"},
        {"TForm_ustaw.GroupBoxFinish", "finishing", "Finishing"},
        {"TForm_ustaw.CheckBoxFinishSkipTop", "finish_skip_top", "Lift over the top"},
        {"velkaro.cancelled", "cancelled", "Cancelled"},
        // Messages of the windows and commands.
        {"velkaro.number_above_0", "number_above_0", "Liczba musi być większa od 0"},
        {"velkaro.coile_too_large", "coile_too_large", "Liczba musi być nie większa niż 100"},
        {"velkaro.load_picture_first", "load_picture_first", "load a picture first"},
        {"velkaro.sim_no_depth", "sim_no_depth", "switching codes, no depth to carve"},
        {"ConvertnowhiteblackZamienaBWNiebiua1", "edit_bw_no_white",
         "Convert [no white=black] Zamień na BW - Nie biale=czarne)"},
        {"Delete1", "edit_lone_pixels", "Remove single pixels (Usuń samotne piksele)"},
        {"Usuwszystkooprczszarego1", "edit_all_but_gray",
         "Delete everything except the gray (Usuń wszystko oprócz szarego)"},
        {"Usuwybranykolorwewszytkichjasnociach1", "edit_colour_all_brightness",
         "Delete the selected color in all magnitudes (Usuń wybrany kolor we wszystkich jasnościach)"},
        {"Gumka1", "popup_rubber", "Rubber (Gumka)"},
        {"rysuj1", "popup_draw", "Draw (Rysuj wybranym kolorem)"},
        {"Pobierzkolor1", "popup_read_colour", "Read color (Pobierz kolor)"},
        {"EraseselectedcolorUsuwybranykolor1", "popup_erase_colour",
         "Erase selected color (Usuń wybrany kolor)"},
        {"TForm_ustaw.CheckBox2.hint", "feed_depth_hint", "Im głębiej tym wolniej"},
        {"TForm_ustaw.Edit5.hint", "pass_depth_hint", "Głębokość ramki"},
        {"TForm_ustaw.Edit4.hint", "frame_depth_hint", "Głębokość ramki"},
        {"TForm_ustaw.Edit2.hint", "frame_distance_hint", "Odległość ramki od obrazu"},
        {"TForm_ustaw.RadioGroup4.hint", "analysis_hint", "Ustawia rodzaj analizy pod wzgl. kolor/głębokość"},
        {"velkaro.filter_supported", "filter_supported", "Obsługiwane"},
        {"TForm_ustaw.rb_pl", "direction_both", "X+ and X-"},
        {"TForm_3d.CheckBoxImports", "view_imports", "Imports"},
        {"TForm_3d.CheckBoxImports.hint", "view_imports_hint", "the imported STL mesh and XYZ points"},
        {"velkaro.view_hidden_carved", "view_hidden_carved", "carved surface of an earlier toolpath hidden"},
        {"velkaro.view_hidden_imports", "view_hidden_imports", "mesh and points of an earlier file hidden"},
        {"TForm_ustaw.Label10.hint", "share_hint",
         "Relief 3D: tylko w nagłówku i wierszu stanu (rzędy idą co średnicę freza). Relief 2.5D z "
         "uwzględnioną średnicą freza: część średnicy między rzędami. Odstęp rzędów wykończenia 3D ustawia "
         "polecenie „Finishing”."},
        {"TForm_ustaw.spe_proc.hint", "share_hint",
         "Relief 3D: tylko w nagłówku i wierszu stanu (rzędy idą co średnicę freza). Relief 2.5D z "
         "uwzględnioną średnicą freza: część średnicy między rzędami. Odstęp rzędów wykończenia 3D ustawia "
         "polecenie „Finishing”."},
        // End of the messages.
        {"TForm_ustaw.SpeedButton1", "default_folders", "Default folders"},
        {"TForm_3d", "view_title", "3D OpenGL"},
        {"TForm_3d.CheckBox2", "view_light", "Light"},
        {"TForm_3d.CheckBox3.hint", "view_p3d_hint", "Points 3D"},
        {"TForm_3d.CheckBox4.hint", "view_cnc_hint", "G-code lines"},
        {"TForm_3d.CheckBox5.hint", "view_bmp_hint", "Points 2D bitmaps grayscale"},
        {"TForm_3d.CheckBox1", "view_swing", "Swing"},
        {"TForm_3d.CheckBox1.hint", "view_swing_hint", "automatic rotation"},
        {"TForm_3d.CheckBoxZColour", "view_z_colours", "Z colours"},
        {"TForm_3d.CheckBoxZColour.hint", "view_z_colours_hint", "feed moves coloured by their depth"},
        {"TForm_3d.SpeedButtonFit", "view_fit", "Fit"},
        {"TForm_3d.SpeedButtonFit.hint", "view_fit_hint", "frame the whole model"},
        {"TForm_3d.SpeedButton7", "view_play", "Play cnc"},
        {"TForm_3d.SpinPlayStep.hint", "view_play_step_hint", "points per frame"},
        {"TForm_3d.TrackBar1.hint", "view_slider_hint",
         "key  a=select all ,z=cut left ,x=cut right, space=move select"},
        {"TForm_3d.SpeedButton2.hint", "view_s1_hint", "Select start ('z')"},
        {"TForm_3d.SpeedButton3.hint", "view_s2_hint", "Select end ('x')"},
        {"TForm_3d.LabelTime.hint", "view_time_hint", "machining time at the slider's point / whole program"},
        {"TForm_3d.SpeedButton6.hint", "view_exp_plt_hint", "Export selected to file (plt)"},
        {"TForm_3d.SpeedButton9.hint", "view_exp_cnc_hint", "Export selected to file"},
        {"TForm_3d.SpeedButton5", "view_functions", "Functions"},
        {"TForm_3d.SpeedButton5.hint", "view_functions_hint", "move, resize, flip"},
        {"TForm_3d.BitBtn1", "view_close", "Close"},
        {"TForm_3d.CheckBoxCarved", "view_carved", "Carved"},
        {"TForm_3d.CheckBoxCarved.hint", "view_carved_hint", "the simulated carved surface"},
        {"TForm_3d.ButtonSimulate", "view_simulate", "Simulate"},
        {"TForm_3d.ButtonSimulate.hint", "view_simulate_hint", "simulate what the toolpath carves"},
        {"TForm_3d.ButtonSimCancel", "cancel", "Cancel"},
        {"velkaro.sim_stale", "sim_stale", "stale \u2014 simulate again"},
        {"velkaro.sim_cells", "sim_cells", "cells %1 x %2 at %3 mm"},
        {"velkaro.sim_ball_for_none", "sim_ball_for_none", "tool_shape=none: simulated as a ball"},
        {"velkaro.sim_no_rapids", "sim_no_rapids", "no rapid into stock"},
        {"velkaro.sim_rapids", "sim_rapids", "rapids into stock: %1, the first at line %2, %3 mm deep"},
        {"velkaro.sim_deviation", "sim_deviation",
         "gouge max %1 mm, left max %2 mm, mean deviation %3 mm, within 0.05 mm %4 %"},
        {"velkaro.sim_legend_gouge", "sim_legend_gouge", "gouge"},
        {"velkaro.sim_legend_within", "sim_legend_within", "\u00b10.05 mm"},
        {"velkaro.sim_legend_left", "sim_legend_left", "material left"},
        {"TForm_fun", "fun_title", "Function"},
        {"TForm_fun.BitBtn1", "fun_move", "Move CNC to"},
        {"TForm_fun.BitBtn2", "fun_scale", "Scale CNC to "},
        {"TForm_fun.BitBtn5", "fun_centre", "Centre"},
        {"TForm_fun.BitBtn5.hint", "fun_centre_hint", "Centre of the object to 0,0"},
        {"TForm_fun.BitBtn3", "fun_invert_y", "Invert Y"},
        {"TForm_fun.BitBtn4", "fun_invert_x", "Invert X"},
    };
    // Rows are applied in table order. add_message_captions then gets the same velkaro lookup.
    for (const auto& own : kOwn) c[own.target] = get(own.key, own.fallback);
    add_message_captions(c, get);
}

}  // namespace

// The file is parsed once. The lookup lambda holds ini by reference and is used only during
// zbuduj, which returns before ini goes out of scope.
LanguageTexts teksty_jezyka(std::string_view ini_text, const std::string& versja) {
    const IniFile ini = IniFile::parse(ini_text);
    LanguageTexts t = zbuduj([&](const char* section, const char* key,
                                 const char* fallback) { return ini.get(section, key).value_or(fallback); },
                             versja);
    // The velkaro captions are applied after zbuduj's, so they are written last into the same map.
    velkaro_captions(ini, t.captions);
    // gcode_bad_word falls back to the English constant. The next two keys fall back to the values
    // LanguageTexts already holds.
    t.gcode_bad_word = ini.get("velkaro", "gcode_bad_word").value_or(kGcodeBadWordEn);
    t.txt_machining_time = ini.get("velkaro", "machining_time").value_or(t.txt_machining_time);
    t.txt_no_spindle = ini.get("velkaro", "no_spindle").value_or(t.txt_no_spindle);
    return t;
}

void wczytajwjez(Job& job, UiPort& ui, const std::string& naplwer) {
    // Only the bare name counts, so a stored name never leads out of the language folder.
    const std::filesystem::path file =
        job.folders.katgl + "/lang/" + std::filesystem::path(naplwer).filename().string();
    // On a missing file the status reports it and job.texts keeps its previous texts.
    if (!file_exists(file)) {
        ui.bl("No found file " + file.string());
        return;
    }
    try {
        // job.texts is replaced only when reading, conversion and parsing all finish. Only Error
        // is caught, so other exception types propagate.
        job.texts = teksty_jezyka(tekst_na_utf8(read_file(file)), job.versja);
    } catch (const Error& e) {
        ui.bl(e.what());
    }
}

// Runs zbuduj with a lookup that records each section and key and returns the fallback. The list
// follows call order and keeps duplicates, such as menu/loadbmp and buttons/execute_hint. kVersja
// is passed only because zbuduj needs a version for the title.
std::vector<KluczJezyka> klucze_jezyka() {
    std::vector<KluczJezyka> keys;
    zbuduj(
        [&](const char* section, const char* key, const char* fallback) {
            keys.push_back({section, key});
            return std::string(fallback);
        },
        kVersja);
    return keys;
}

}  // namespace velkaro
