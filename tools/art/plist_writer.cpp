// Format-2 sheet property lists. Offsets are the trimmed centre minus the untrimmed centre with
// y pointing up, as the readers of this format expect.
#include "tools/art/plist_writer.h"

#include <cstdio>

namespace art {
namespace {

// Builds the whole property list as one string. sheetPlist writes a dictionary for each packed
// frame, in the order given, and then the metadata; small helpers format numbers, pairs and nested
// rectangles in braces, and names go through xmlEscape before they enter the XML. The %g format
// prints 12 without decimals and -7.5 with its half, to six significant digits.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string pair(double a, double b) {
    return "{" + number(a) + "," + number(b) + "}";
}

std::string rect(int x, int y, int w, int h) {
    return "{" + pair(x, y) + "," + pair(w, h) + "}";
}

}  // namespace

// Reads each input character once, so the ampersands it adds are not escaped again. Text that is
// already escaped would be escaped twice. Other bytes, UTF-8 sequences included, pass through
// unchanged.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string sheetPlist(const PackedSheet& sheet, const std::string& textureFileName) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const PackedFrame& f : sheet.frames) {
        const PackItem& item = f.item;
        // For a source 100 wide, a trimmed part at x 10 and 60 wide has its centre at 40, so the
        // offset is -10. Dividing by 2.0 keeps the half pixel of odd sizes.
        double offsetX = (item.trimmed.x + item.trimmed.w / 2.0) - item.sourceWidth / 2.0;
        // The subtraction is reversed to flip the axis: source height 80 with trimmed y 0 and
        // height 40 gives 40 - 20 = 20, upwards.
        double offsetY = item.sourceHeight / 2.0 - (item.trimmed.y + item.trimmed.h / 2.0);
        out += "        <key>" + xmlEscape(item.name) + "</key>\n        <dict>\n";
        out += "            <key>frame</key>\n            <string>" +
               rect(f.place.x, f.place.y, f.place.w, f.place.h) + "</string>\n";
        out += "            <key>offset</key>\n            <string>" + pair(offsetX, offsetY) +
               "</string>\n";
        // Fixed, because PackedFrame carries no rotation.
        out += "            <key>rotated</key>\n            <false/>\n";
        out += "            <key>sourceColorRect</key>\n            <string>" +
               rect(item.trimmed.x, item.trimmed.y, item.trimmed.w, item.trimmed.h) + "</string>\n";
        out += "            <key>sourceSize</key>\n            <string>" +
               pair(item.sourceWidth, item.sourceHeight) + "</string>\n        </dict>\n";
    }
    std::string texture = xmlEscape(textureFileName);
    out += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    out += "        <key>format</key>\n        <integer>2</integer>\n";
    out += "        <key>realTextureFileName</key>\n        <string>" + texture + "</string>\n";
    out += "        <key>size</key>\n        <string>" + pair(sheet.width, sheet.height) +
           "</string>\n";
    out += "        <key>textureFileName</key>\n        <string>" + texture + "</string>\n";
    out += "    </dict>\n</dict>\n</plist>\n";
    return out;
}

}  // namespace art
