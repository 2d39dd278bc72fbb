/*
 * Asks for the path in the system's file chooser, set up by purpose: opening browses for a file,
 * the other two purposes browse for a name to save under.
 */
#include "explorer/live_window/NativePathDialog.h"

#include <FL/Fl_Native_File_Chooser.H>

std::optional<std::string> NativePathDialog::ask(PathPurpose purpose, const std::string& current) {
    Fl_Native_File_Chooser chooser;
    const bool opening = purpose == PathPurpose::kOpen;
    chooser.title(opening                           ? "Open a layout"
                  : purpose == PathPurpose::kSaveAs ? "Save the layout as"
                                                    : "A new layout");
    chooser.type(opening ? Fl_Native_File_Chooser::BROWSE_FILE
                         : Fl_Native_File_Chooser::BROWSE_SAVE_FILE);
    chooser.filter("Layouts\t*.toml");
    // Choosing a name that already exists then asks for confirmation first.
    if (!opening) chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM);
    // The chooser starts in the folder of the layout shown.
    const size_t slash = current.find_last_of("/\\");
    // From "maps/walls.toml" this takes "maps"; a bare "walls.toml" gives ".", the working folder.
    const std::string folder = slash == std::string::npos ? "." : current.substr(0, slash);
    chooser.directory(folder.c_str());
    if (chooser.show() != 0 || chooser.filename() == nullptr || chooser.filename()[0] == '\0') {
        return std::nullopt;  // cancelled, or the chooser failed
    }
    return std::string(chooser.filename());
}
