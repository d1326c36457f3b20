#pragma once
// The list types of the list window frmUtilities, as data: for each code
// the face of the list (title, headers, widths, alignment, grid width and a
// few extras), how far Right pans, and what a pick does. Several codes
// share one face.

#include <cstdint>
#include <initializer_list>
#include <vector>

struct ListLayout {
    enum class Align { Markers, Format, FormatOnly };
    enum class Width { Fit, Sum };

    std::vector<std::int16_t> codes;
    const char *title = nullptr;       // nullptr: the window keeps its title
    const char *singleTitle = nullptr; // the title with at most one data row
    const char *headers = "";          // "?"-closed pieces for columns 1, 2, ...
    int cols = 0;
    std::vector<int> widths;           // twips, columns 0 .. cols - 1
    const char *alignment = "";        // "<", ">", "^" per column, "|" between
    Align align = Align::Markers;
    Width width = Width::Fit;
    int widthCols = 0;                 // the columns counted in the grid width
    bool keyInTitle = false;           // the title ends with row 1's key
    bool amountColumn2 = false;        // column 2 rewritten as an amount
    int amountColumn = 0;              // another column rewritten as an amount (0: none)
    bool boldCompanyHeaders = false;   // "Company Name", "Acct. No." in bold
    bool printCaption = false;         // OK reads "&Print"
    int headerHeight = 0;              // twips; 0 keeps the height
};

// What Enter, a double-click or OK does in a list.
struct ListPick {
    enum class Kind { Nothing, Close, WriteBack, PickPair, PrintAging, PrintAgingSummary };
    Kind kind = Kind::Nothing;
    const char *window = nullptr;  // WriteBack: the opener's window
    const char *control = nullptr; // and its text box
    int column = 0;                // the column written
};

// Every layout; each code in at most one.
const std::vector<ListLayout> &ListLayouts();
// The layout of CODE, nullptr when it has none.
const ListLayout *FindListLayout(std::int16_t code);
// The Right-key limit of CODE, -1 when Left and Right are the grid's own.
int ListPanLimit(std::int16_t code);
ListPick ListPickOf(std::int16_t code);
// Every code any of the tables knows, ascending.
std::vector<std::int16_t> KnownListTypes();
