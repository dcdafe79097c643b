#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kalibet::printing {

/// A colour as red, green and blue, 0..255 each.
struct Rgb
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

/// Drawing operations of a print job. Positions and sizes are millimetres from the job's origin
/// (see PrintJob::origin()); type sizes are points.
namespace op {

/// Selects the font for the texts that follow.
struct SetFont
{
    std::string family;
    double sizePt = 10;
    bool bold = false;
    friend bool operator==(const SetFont&, const SetFont&) = default;
};

/// One line of text (UTF-8) whose line box has its top-left corner at (x, y).
struct Text
{
    double x = 0;
    double y = 0;
    std::string text;
    friend bool operator==(const Text&, const Text&) = default;
};

/// A thin line from (x1, y1) to (x2, y2).
struct Line
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

/// The outline of a rectangle.
struct Rect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// A rectangle filled with one colour.
struct FillRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    Rgb colour;
    friend bool operator==(const FillRect&, const FillRect&) = default;
};

/// A picture of the program's assets, by name, scaled into the box.
struct Picture
{
    std::string name;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Picture&, const Picture&) = default;
};

/// Ends the page; the operations that follow go to a new one.
struct NewPage
{
    friend bool operator==(const NewPage&, const NewPage&) = default;
};

} // namespace op

using PrintOp =
    std::variant<op::SetFont, op::Text, op::Line, op::Rect, op::FillRect, op::Picture, op::NewPage>;

/// Readable form of an operation, for diagnostics and test failures.
std::string describe(const PrintOp& operation);

/// Where the positions of a job are measured from.
enum class Origin
{
    PaperEdge,    ///< the top-left corner of the paper itself
    PrintableArea ///< the top-left corner of the area the printer can print (inside its margins)
};

/// A print as a plain list of drawing operations, in the order they are drawn. The UI draws it on
/// a printer (or a preview); the core only lays it out.
class PrintJob
{
public:
    /// From the paper's edge unless set otherwise.
    void setOrigin(Origin origin) { m_origin = origin; }
    Origin origin() const { return m_origin; }

    void setFont(std::string family, double sizePt, bool bold);
    void text(double x, double y, std::string text);
    void line(double x1, double y1, double x2, double y2);
    void rect(double x, double y, double width, double height);
    void fillRect(double x, double y, double width, double height, Rgb colour);
    void picture(std::string name, double x, double y, double width, double height);
    void newPage();

    const std::vector<PrintOp>& operations() const { return m_ops; }
    bool empty() const { return m_ops.empty(); }
    /// Pages the job fills: 1 plus the page breaks (0 for an empty job).
    int pageCount() const;

    friend bool operator==(const PrintJob&, const PrintJob&) = default;

private:
    std::vector<PrintOp> m_ops;
    Origin m_origin = Origin::PaperEdge;
};

/// The lowest printable line of the page and where text starts on a page the printer begins by
/// itself, both in millimetres from the paper's top edge.
struct PageSetup
{
    double heightMm = 277;
    double topMm = 10;
};

/// Height of one printed line of a font of this size, in millimetres.
double lineHeightMm(double sizePt);

/// Prints line by line, the way a listing goes to the printer: a current position that moves
/// down one line for every line printed, a current font, and a new page begun automatically when
/// the next line would pass the bottom of the page.
class LinePrinter
{
public:
    LinePrinter(PrintJob& job, PageSetup page, std::string family);

    /// Changes the font (emits a SetFont operation).
    void setFont(double sizePt, bool bold);
    double fontSize() const { return m_sizePt; }
    /// Moves the print position to y millimetres from the top.
    void setY(double y) { m_y = y; }
    double y() const { return m_y; }
    /// Prints `text` at x on the current line, then moves to the next line.
    void print(double x, std::string_view text);
    /// Moves to the next line without printing.
    void emptyLine();
    /// Begins a new page; the print position goes to the page's top.
    void newPage();
    /// Draws a picture; the print position does not move.
    void picture(std::string name, double x, double y, double width, double height);
    /// Pages begun so far (the first one included).
    int pages() const { return m_pages; }

private:
    void breakPageIfFull();

    PrintJob& m_job;
    PageSetup m_page;
    std::string m_family;
    double m_sizePt = 10;
    double m_y = 0;
    int m_pages = 1;
};

} // namespace kalibet::printing
