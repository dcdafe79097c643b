/*
 * Records a print as a list of drawing operations and lays text out on it line by line. Each
 * drawing method of PrintJob appends one operation and checks nothing, so the order of calls is
 * the order of drawing. LinePrinter adds to a job it holds by reference, which must outlive it,
 * and keeps its own type size, height and page count. Operations put straight into the job change
 * none of these.
 */
#include "printing/printjob.h"

#include <cstdio>

namespace kalibet::printing {

namespace {

std::string mm(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Joins the lambdas into one object whose call operator std::visit picks by the operation's type.
// A type added to PrintOp without a lambda in describe() stops the build.
template <class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

std::string describe(const PrintOp& operation)
{
    return std::visit(
        Overloaded{
            [](const op::SetFont& o) {
                return "SetFont(" + o.family + ", " + mm(o.sizePt) + (o.bold ? ", bold)" : ")");
            },
            [](const op::Text& o) {
                return "Text(" + mm(o.x) + ", " + mm(o.y) + ", \"" + o.text + "\")";
            },
            [](const op::Line& o) {
                return "Line(" + mm(o.x1) + ", " + mm(o.y1) + ", " + mm(o.x2) + ", " + mm(o.y2) +
                       ")";
            },
            [](const op::Rect& o) {
                return "Rect(" + mm(o.x) + ", " + mm(o.y) + ", " + mm(o.width) + ", " +
                       mm(o.height) + ")";
            },
            [](const op::FillRect& o) {
                return "FillRect(" + mm(o.x) + ", " + mm(o.y) + ", " + mm(o.width) + ", " +
                       mm(o.height) + ", rgb(" + std::to_string(o.colour.r) + "," +
                       std::to_string(o.colour.g) + "," + std::to_string(o.colour.b) + "))";
            },
            [](const op::Picture& o) {
                return "Picture(" + o.name + ", " + mm(o.x) + ", " + mm(o.y) + ", " + mm(o.width) +
                       ", " + mm(o.height) + ")";
            },
            [](const op::NewPage&) { return std::string("NewPage"); },
        },
        operation);
}

void PrintJob::setFont(std::string family, double sizePt, bool bold)
{
    m_ops.emplace_back(op::SetFont{std::move(family), sizePt, bold});
}

void PrintJob::text(double x, double y, std::string text)
{
    m_ops.emplace_back(op::Text{x, y, std::move(text)});
}

void PrintJob::line(double x1, double y1, double x2, double y2)
{
    m_ops.emplace_back(op::Line{x1, y1, x2, y2});
}

void PrintJob::rect(double x, double y, double width, double height)
{
    m_ops.emplace_back(op::Rect{x, y, width, height});
}

void PrintJob::fillRect(double x, double y, double width, double height, Rgb colour)
{
    m_ops.emplace_back(op::FillRect{x, y, width, height, colour});
}

void PrintJob::picture(std::string name, double x, double y, double width, double height)
{
    m_ops.emplace_back(op::Picture{std::move(name), x, y, width, height});
}

void PrintJob::newPage()
{
    m_ops.emplace_back(op::NewPage{});
}

int PrintJob::pageCount() const
{
    if (m_ops.empty()) {
        return 0;
    }
    // The first page has no NewPage of its own: two breaks make 3 pages, and a break at the very
    // end counts a page with nothing on it.
    int pages = 1;
    for (const PrintOp& o : m_ops) {
        pages += std::holds_alternative<op::NewPage>(o) ? 1 : 0;
    }
    return pages;
}

// For 10 points: 10 * 1.15 * 25.4 / 72, about 4.06 mm.
double lineHeightMm(double sizePt)
{
    // A line of text takes about 1.15 times the type size (ascent, descent and leading of the
    // usual sans-serif faces); a point is 1/72 inch.
    return sizePt * 1.15 * 25.4 / 72.0;
}

// Emits no SetFont: until setFont() is called, lines advance by the default 10 points whatever
// font the job has.
LinePrinter::LinePrinter(PrintJob& job, PageSetup page, std::string family)
    : m_job(job)
    , m_page(page)
    , m_family(std::move(family))
    , m_y(page.topMm)
{}

void LinePrinter::setFont(double sizePt, bool bold)
{
    m_sizePt = sizePt;
    m_job.setFont(m_family, sizePt, bold);
}

// With a page of 277 mm and 10 point type, a line at 272.9 ends near 276.96 and stays; one at 273
// would end near 277.06 and goes over.
void LinePrinter::breakPageIfFull()
{
    // A line that would not fit whole goes to the next page, unless the page is still empty
    // (a type too large for any page is printed rather than looping over blank pages).
    if (m_y + lineHeightMm(m_sizePt) > m_page.heightMm && m_y > m_page.topMm) {
        newPage();
    }
}

void LinePrinter::print(double x, std::string_view text)
{
    // Must come before m_y is read, since a break moves it to the top of the new page.
    breakPageIfFull();
    m_job.text(x, m_y, std::string(text));
    m_y += lineHeightMm(m_sizePt);
}

void LinePrinter::emptyLine()
{
    breakPageIfFull();
    m_y += lineHeightMm(m_sizePt);
}

// Breaks made through here count in pages(); the font is not sent again after the break.
void LinePrinter::newPage()
{
    m_job.newPage();
    m_y = m_page.topMm;
    ++m_pages;
}

// Takes its place from the caller alone and makes no check against the bottom of the page.
void LinePrinter::picture(std::string name, double x, double y, double width, double height)
{
    m_job.picture(std::move(name), x, y, width, height);
}

} // namespace kalibet::printing
