// Writes the page's markup of the window's controls from the control table
// (form/layout.h), so that the page shows the captions, the limits and the
// focus order that the desktop windows show: the page's template
// (web/site/index.html.in) takes it in place of its %BRENVIX_CONTROLS%.
// Run by the web build under Node:
//   node brenvix-page-markup.js OUTPUT
//
// Each control is the element of its kind that a browser gives the same
// behaviour, with the control's name as its id: a radio group a fieldset of
// radio inputs, a group box a fieldset, a panel a div, an edit a text input
// with its label, a static text a label or a span, the link an <a>. The
// edits and the unit selector carry the core's number for them
// (data-control), by which the page's script and the core speak of them.
// The elements stand in the table's order, which is the focus order, but
// for the window's own static texts: they form its bottom line, after
// everything else, in the order they stand on it, which is how they read.

#include "form/layout.h"
#include "form/site.h"
#include "web/htmltext.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using brenvix::Control;
using brenvix::ControlKind;
using brenvix::ControlLayout;
using brenvix::kLayout;
using brenvix::web::HtmlText;

std::string Name(Control control) { return std::string(brenvix::ControlName(control)); }

std::string Number(Control control) { return std::to_string(static_cast<int>(control)); }

std::string Caption(const ControlLayout& row) { return HtmlText(brenvix::CaptionOf(row)); }

class Markup {
public:
    const std::string& Text() const { return m_text; }

    void Line(int depth, const std::string& line) { m_text += std::string(2 * depth, ' ') + line + "\n"; }

    void Element(const ControlLayout& row, const ControlLayout* next, int depth)
    {
        switch (row.kind) {
        case ControlKind::RadioGroup:
            Line(depth, "<fieldset id=\"" + Name(row.control) + "\" data-control=\"" + Number(row.control) +
                            "\" class=\"group\">");
            Line(depth + 1, "<legend>" + Caption(row) + "</legend>");
            for (std::size_t item = 0; item < brenvix::kMeasureItems.size(); ++item)
                Line(depth + 1, "<label class=\"item\"><input type=\"radio\" disabled name=\"" + Name(row.control) +
                                    "\" value=\"" + std::to_string(item) + "\"> " +
                                    HtmlText(brenvix::kMeasureItems[item]) + "</label>");
            Line(depth, "</fieldset>");
            break;
        case ControlKind::GroupBox:
            Line(depth, "<fieldset id=\"" + Name(row.control) + "\" class=\"group\">");
            Line(depth + 1, "<legend>" + Caption(row) + "</legend>");
            Children(row.control, depth + 1);
            Line(depth, "</fieldset>");
            break;
        case ControlKind::Panel:
            Line(depth, "<div id=\"" + Name(row.control) + "\" class=\"panel\">");
            Children(row.control, depth + 1);
            Line(depth, "</div>");
            break;
        case ControlKind::StaticText:
            if (row.control == Control::stxLink) {
                Line(depth, "<a id=\"" + Name(row.control) + "\" href=\"" + HtmlText(brenvix::kSiteAddress) +
                                "\" tabindex=\"-1\" target=\"_blank\" rel=\"noopener noreferrer\">" + Caption(row) +
                                "</a>");
            } else if (Introduces(row, next)) {
                // It names the edit after it, as its label.
                Line(depth, "<label id=\"" + Name(row.control) + "\" for=\"" + Name(next->control) + "\">" +
                                Caption(row) + "</label>");
            } else {
                Line(depth, "<span id=\"" + Name(row.control) + "\">" + Caption(row) + "</span>");
            }
            break;
        case ControlKind::LabeledEdit:
            if (m_introduced) {
                // Named by the static text before it, it shows its own label
                // beside it for the eye alone.
                Line(depth, Input(row));
                Line(depth, "<span class=\"suffix\" aria-hidden=\"true\">" + Caption(row) + "</span>");
            } else {
                // A row of its own, hidden and shown with it.
                Line(depth, "<div class=\"row\">");
                Line(depth + 1, Input(row));
                Line(depth + 1, "<label for=\"" + Name(row.control) + "\">" + Caption(row) + "</label>");
                Line(depth, "</div>");
            }
            break;
        }
        m_introduced = Introduces(row, next);
    }

    // The controls of `parent` in the table's order; for the window, its
    // static texts last, as its bottom line, from left to right.
    void Children(Control parent, int depth)
    {
        std::vector<const ControlLayout*> rows;
        for (const ControlLayout& row : kLayout) {
            if (row.parent == parent)
                rows.push_back(&row);
        }
        std::vector<const ControlLayout*> line;
        if (parent == Control::Form1) {
            for (const ControlLayout* row : rows) {
                if (row->kind == ControlKind::StaticText)
                    line.push_back(row);
            }
            std::erase_if(rows, [](const ControlLayout* row) { return row->kind == ControlKind::StaticText; });
            std::stable_sort(line.begin(), line.end(), [](const ControlLayout* a, const ControlLayout* b) {
                return a->place.left < b->place.left;
            });
        }
        for (std::size_t i = 0; i < rows.size(); ++i)
            Element(*rows[i], i + 1 < rows.size() ? rows[i + 1] : nullptr, depth);
        if (!line.empty()) {
            Line(depth, "<p class=\"bottom\">");
            for (const ControlLayout* row : line)
                Element(*row, nullptr, depth + 1);
            Line(depth, "</p>");
        }
    }

private:
    // A static text just before an edit of its container introduces it.
    static bool Introduces(const ControlLayout& row, const ControlLayout* next)
    {
        return row.kind == ControlKind::StaticText && next && next->kind == ControlKind::LabeledEdit &&
               next->parent == row.parent;
    }

    static std::string Input(const ControlLayout& row)
    {
        std::string input = "<input disabled id=\"" + Name(row.control) + "\" data-control=\"" + Number(row.control) +
                            "\" type=\"text\"";
        if (row.maxLength > 0)
            input += " maxlength=\"" + std::to_string(row.maxLength) + "\"";
        // The amounts take a decimal keypad; the ratio, which may carry a
        // sign or be written in hexadecimal ("$28"), the keyboard.
        if (row.control != Control::leRatio)
            input += " inputmode=\"decimal\"";
        return input + " autocomplete=\"off\" autocapitalize=\"off\" spellcheck=\"false\">";
    }

    std::string m_text;
    bool m_introduced = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Markup markup;
    markup.Line(1, "<div class=\"client\">");
    markup.Children(Control::Form1, 2);
    markup.Line(1, "</div>");
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << markup.Text();
    return out.good() ? 0 : 1;
}
