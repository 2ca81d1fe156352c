// Pack builder: paints every frame, groups them by sheet, packs and writes each sheet.
#include "tools/art/pack_builder.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "tools/art/packer.h"
#include "tools/art/painter.h"
#include "tools/art/plist_writer.h"

namespace art {
namespace {

namespace fs = std::filesystem;

// Builds the output files for both forms of the tool. buildPictures paints recipe frames and
// packPictureFolder loads PNG files; both wrap the results as Painted entries, which writeSheet
// packs into one texture with a matching plist. writeContactSheet lays out copies of the same
// pictures with captions. Failures are gathered as text lines in a problems list that is passed
// down and returned to the caller. A Painted points at its FrameRecipe without owning it, so the
// recipes must stay in place until the last picture is written.
bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

// Records its own failure in problems, so a caller may ignore the result, as the loose pictures
// do, or use it to stop, as writeSheet does. A caller must not report the same failure again.
bool savePng(SDL_Surface* surface, const fs::path& path, std::vector<std::string>& problems) {
    if (IMG_SavePNG(surface, path.string().c_str()) != 0) {
        problems.push_back(path.string() + ": cannot write: " + IMG_GetError());
        return false;
    }
    return true;
}

// One picture on its way to a sheet. It owns the surface but only borrows the recipe, which must
// not move in memory while this exists. trimmed is the part of the picture that gets copied to the
// sheet, in the picture's own pixels.
struct Painted {
    const FrameRecipe* recipe;
    SurfacePtr picture;
    IntRect trimmed;
};

// Blending is switched off so that the source's alpha is copied as it is instead of being mixed
// with the empty texture. The mode stays set on the source surface, so later code that wants
// blending has to set it again.
void copyRect(SDL_Surface* from, IntRect source, SDL_Surface* to, int x, int y) {
    SDL_Rect src{source.x, source.y, source.w, source.h};
    SDL_Rect dst{x, y, source.w, source.h};
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(from, &src, to, &dst);
}

// Packs first, then draws, then saves the PNG, and writes the plist only once the PNG has been
// saved. A failed step ends this sheet with a line in problems; the caller can still go on to
// other sheets.
bool writeSheet(const std::string& stem, std::vector<Painted>& painted, const fs::path& res,
                std::vector<std::string>& problems) {
    std::vector<PackItem> items;
    // The full size goes in beside the trimmed rectangle, so the packer has both the original
    // dimensions and the part that is kept.
    for (Painted& p : painted) {
        items.push_back({p.recipe->name, p.picture->w, p.picture->h, p.trimmed});
    }
    PackedSheet sheet;
    if (!packShelves(items, sheet)) {
        problems.push_back(stem + ": the frames do not fit one " + std::to_string(kMaxSheetSide) +
                           "-pixel texture; move some to another sheet");
        return false;
    }
    SurfacePtr texture = makeSurface(sheet.width, sheet.height);
    if (!texture) {
        problems.push_back(stem + ": cannot make the texture: " + SDL_GetError());
        return false;
    }
    // Items were added in the order of painted, and this loop takes sheet.frames[i] as the place
    // of painted[i]. The packer must therefore return frames in input order, even if it places
    // them in another.
    for (size_t i = 0; i < painted.size(); ++i) {
        copyRect(painted[i].picture.get(), painted[i].trimmed, texture.get(),
                 sheet.frames[i].place.x, sheet.frames[i].place.y);
    }
    std::string textureName = stem + ".png";
    if (!savePng(texture.get(), res / textureName, problems)) return false;
    if (!writeText(res / (stem + ".plist"), sheetPlist(sheet, textureName))) {
        problems.push_back(stem + ".plist: cannot write");
        return false;
    }
    return true;
}

// A soft white dot for the touch particles.
SurfacePtr particleTexture() {
    const int size = 32;
    SurfacePtr s = makeSurface(size, size);
    if (!s) return s;
    SDL_LockSurface(s.get());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances run from the centre of the dot to the pixel's centre, scaled so that the
            // edge of the square is 1. Pixel (15, 15) gives dx = dy = -0.03125, a fall of about
            // 0.998 and an alpha of 254. Corner (0, 0) gives dx = dy = -0.96875, whose squares add
            // up to more than 1, so the clamp makes it fully transparent.
            float dx = (x + 0.5f - size / 2.0f) / (size / 2.0f);
            float dy = (y + 0.5f - size / 2.0f) / (size / 2.0f);
            float fall = std::clamp(1.0f - (dx * dx + dy * dy), 0.0f, 1.0f);
            // Squaring fall makes the edge fade out softly. The colour stays white in every pixel
            // and only alpha varies, placed in the top byte.
            auto alpha = static_cast<uint32_t>(fall * fall * 255.0f);
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                (alpha << 24) | 0x00ffffffu;
        }
    }
    SDL_UnlockSurface(s.get());
    return s;
}

// Draws each picture in a 240-pixel square with a 44-pixel caption strip below, eight to a row. It
// changes the blend mode of the pictures it is given, which is why callers pass duplicates.
void writeContactSheet(const std::vector<Painted>& all, TTF_Font* font, const std::string& path,
                       std::vector<std::string>& problems) {
    const int cell = 240, label = 44, columns = 8;
    // Rounds up to whole rows: 9 pictures give (9 + 7) / 8 = 2 rows, a sheet 1920 wide and 568
    // high. With no pictures the height still counts one row, so the surface is not asked for with
    // height 0.
    int rows = int((all.size() + columns - 1) / columns);
    SurfacePtr sheet = makeSurface(columns * cell, std::max(1, rows) * (cell + label));
    if (!sheet) return;
    Painter painter(font);
    for (size_t i = 0; i < all.size(); ++i) {
        int cx = int(i % columns) * cell, cy = int(i / columns) * (cell + label);
        // A checkerboard shows what is transparent.
        for (int y = 0; y < cell; y += 16) {
            for (int x = 0; x < cell; x += 16) {
                bool dark = ((x + y) / 16) % 2;
                SDL_Rect square{cx + x, cy + y, 16, 16};
                SDL_FillRect(sheet.get(), &square, dark ? 0xffc8c8c8u : 0xffe8e8e8u);
            }
        }
        SDL_Rect labelBox{cx, cy + cell, cell, label};
        SDL_FillRect(sheet.get(), &labelBox, 0xff202020u);
        SDL_Surface* picture = all[i].picture.get();
        // Shrinks to fit with 8 pixels free on each side, and the cap of 1 keeps small pictures at
        // their own size. A 448 by 224 picture gets scale 0.5 and is drawn 224 by 112, at offset
        // (8, 64) in its cell.
        float scale =
            std::min(1.0f, std::min((cell - 16.0f) / picture->w, (cell - 16.0f) / picture->h));
        // A very thin picture could round down to nothing: 2000 by 4 scales to a height of 0.448,
        // which the lower limit turns into 1.
        int w = std::max(1, int(picture->w * scale)), h = std::max(1, int(picture->h * scale));
        SDL_Rect dst{cx + (cell - w) / 2, cy + (cell - h) / 2, w, h};
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(picture, nullptr, sheet.get(), &dst);
        // SDL does not allow blits to a locked surface, so the lock covers only the caption and is
        // released before the next cell is filled.
        SDL_LockSurface(sheet.get());
        std::string caption = all[i].recipe->name + "\n" + all[i].recipe->sheet;
        painter.drawCaption(sheet.get(), caption,
                            SDL_Rect{cx + 4, cy + cell + 2, cell - 8, label - 4},
                            Rgba{255, 255, 255, 255}, 18);
        SDL_UnlockSurface(sheet.get());
    }
    savePng(sheet.get(), path, problems);
}

}  // namespace

// Writes the table as key and number pairs in table order, then adds the texture's file name,
// escaped because it goes into XML.
std::string particlePlist(const std::string& textureFile) {
    struct Entry {
        const char* key;
        double value;
    };
    // A short burst of warm sparks that rise a little and fade.
    const Entry entries[] = {
        {"maxParticles", 24},
        {"duration", 0.15},
        {"emitterType", 0},
        {"angle", 90},
        {"angleVariance", 180},
        {"speed", 160},
        {"speedVariance", 60},
        {"gravityx", 0},
        {"gravityy", -120},
        {"particleLifespan", 0.5},
        {"particleLifespanVariance", 0.2},
        {"startParticleSize", 28},
        {"startParticleSizeVariance", 10},
        {"finishParticleSize", 4},
        {"finishParticleSizeVariance", 2},
        {"sourcePositionVariancex", 6},
        {"sourcePositionVariancey", 6},
        {"rotationStart", 0},
        {"rotationEnd", 0},
        {"startColorRed", 1.0},
        {"startColorGreen", 0.92},
        {"startColorBlue", 0.6},
        {"startColorAlpha", 1.0},
        {"startColorVarianceRed", 0},
        {"startColorVarianceGreen", 0.05},
        {"startColorVarianceBlue", 0.1},
        {"startColorVarianceAlpha", 0},
        {"finishColorRed", 1.0},
        {"finishColorGreen", 0.6},
        {"finishColorBlue", 0.3},
        {"finishColorAlpha", 0},
        {"finishColorVarianceRed", 0},
        {"finishColorVarianceGreen", 0},
        {"finishColorVarianceBlue", 0},
        {"finishColorVarianceAlpha", 0},
        {"blendFuncSource", 770},
        {"blendFuncDestination", 1},
    };
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const Entry& e : entries) {
        char value[32];
        std::snprintf(value, sizeof value, "%g", e.value);
        // A number that survives truncation is tagged integer, any other real: 24 is an integer,
        // while 0.15 truncates to 0 and is real. 1.0 counts as whole as well, which agrees with
        // the plain 1 that %g prints.
        bool whole = e.value == double(long(e.value));
        out += std::string("    <key>") + e.key + "</key>\n    <" + (whole ? "integer" : "real") +
               ">" + value + "</" + (whole ? "integer" : "real") + ">\n";
    }
    out += "    <key>textureFileName</key>\n    <string>" + xmlEscape(textureFile) +
           "</string>\n</dict>\n</plist>\n";
    return out;
}

// An output folder or font that fails to open ends the run at once with that one problem. After
// that, failures are collected and the remaining frames and sheets are still made. The frames
// vector must not change during the call, since each Painted points into it.
std::vector<std::string> buildPictures(const std::vector<FrameRecipe>& frames,
                                       const BuildOptions& options) {
    std::vector<std::string> problems;
    fs::path res(options.resDirectory);
    std::error_code ec;
    fs::create_directories(res, ec);
    if (ec) return {options.resDirectory + ": cannot create: " + ec.message()};

    TTF_Font* font = TTF_OpenFont(options.fontPath.c_str(), 32);
    if (!font) return {options.fontPath + ": cannot open the caption font: " + TTF_GetError()};
    Painter painter(font);

    // The map sorts its keys, so this list keeps the order in which sheets first appear: frames
    // for b, a, b write b and then a.
    std::vector<std::string> sheetOrder;
    std::map<std::string, std::vector<Painted>> sheets;
    std::vector<Painted> loose;
    for (const FrameRecipe& frame : frames) {
        SurfacePtr picture = painter.paint(frame);
        if (!picture) {
            problems.push_back(frame.name + ": cannot paint: " + SDL_GetError());
            continue;
        }
        IntRect trimmed{0, 0, picture->w, picture->h};
        // Nine-patch guides and full-bleed pictures must keep every pixel.
        if (frame.style == Style::Silhouette) {
            trimmed = opaqueBounds(static_cast<const unsigned char*>(picture->pixels), picture->w,
                                   picture->h, picture->pitch);
        }
        Painted painted{&frame, std::move(picture), trimmed};
        // The sheet name "file" is reserved for loose pictures. They are saved whole under the
        // frame's name just as written, so that name has to include its extension.
        if (frame.sheet == "file") {
            loose.push_back(std::move(painted));
            continue;
        }
        if (!sheets.count(frame.sheet)) sheetOrder.push_back(frame.sheet);
        sheets[frame.sheet].push_back(std::move(painted));
    }
    for (Painted& p : loose) savePng(p.picture.get(), res / p.recipe->name, problems);
    for (const std::string& stem : sheetOrder) writeSheet(stem, sheets[stem], res, problems);

    SurfacePtr particle = particleTexture();
    if (particle) savePng(particle.get(), res / "particle_texture.png", problems);
    if (!writeText(res / "particle_texture.plist", particlePlist("particle_texture.png"))) {
        problems.push_back("particle_texture.plist: cannot write");
    }

    if (!options.contactSheet.empty()) {
        std::vector<Painted> all;
        // Walks the recipe again so that the contact sheet follows recipe order and not sheet
        // grouping. Comparing addresses instead of names keeps two frames with the same name
        // apart, and a frame that could not be painted has no match and is left out.
        for (const FrameRecipe& frame : frames) {
            const std::vector<Painted>& group = frame.sheet == "file" ? loose : sheets[frame.sheet];
            for (const Painted& p : group) {
                if (p.recipe == &frame) {
                    all.push_back(
                        {p.recipe, SurfacePtr(SDL_DuplicateSurface(p.picture.get())), p.trimmed});
                }
            }
        }
        writeContactSheet(all, font, options.contactSheet, problems);
    }
    TTF_CloseFont(font);
    return problems;
}

namespace {

// The picture in the packer's pixel format; null with a problem when it cannot be read.
SurfacePtr loadPicture(const fs::path& file, std::vector<std::string>& problems) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) {
        problems.push_back(file.string() + ": cannot read the picture: " + IMG_GetError());
        return nullptr;
    }
    // The conversion returns a new surface, so the loaded one is freed whether or not it worked.
    SurfacePtr picture(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(loaded);
    if (!picture) problems.push_back(file.string() + ": cannot convert: " + SDL_GetError());
    return picture;
}

}  // namespace

// Makes a single sheet from the folder's own .png files, without entering subfolders. Extensions
// are compared in lower case, so A.PNG counts too, but the frame keeps the file name as it is
// spelled on disk.
std::vector<std::string> packPictureFolder(const std::string& folder, const std::string& sheetStem,
                                           const BuildOptions& options) {
    std::vector<std::string> problems;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const fs::path& path = entry.path();
        std::string extension = path.extension().string();
        for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (entry.is_regular_file() && extension == ".png") files.push_back(path);
    }
    // When the folder cannot be opened the loop above runs zero times, so this test must come
    // before the empty check or the user would be told that the folder holds no pictures.
    if (ec) return {folder + ": cannot read the folder: " + ec.message()};
    if (files.empty()) return {folder + ": holds no .png pictures to pack"};
    // Directory order is unspecified; sorting gives the packer the same input order on each run.
    std::sort(files.begin(), files.end());

    fs::path res(options.resDirectory);
    fs::create_directories(res, ec);
    if (ec) return {options.resDirectory + ": cannot create: " + ec.message()};

    // The frames' names and sheet, kept where the painted pictures can point at them.
    std::vector<FrameRecipe> names;
    // Each Painted keeps a pointer into names, so the vector must not reallocate while it grows.
    // At most one entry is added per file, so this reservation is enough.
    names.reserve(files.size());
    std::vector<Painted> painted;
    for (const fs::path& file : files) {
        SurfacePtr picture = loadPicture(file, problems);
        if (!picture) continue;
        FrameRecipe& name = names.emplace_back();
        name.sheet = sheetStem;
        name.name = file.filename().string();
        const IntRect trimmed = opaqueBounds(static_cast<const unsigned char*>(picture->pixels),
                                             picture->w, picture->h, picture->pitch);
        painted.push_back({&name, std::move(picture), trimmed});
    }
    // One unreadable picture stops the whole sheet, so no sheet is written with frames missing.
    // All files have been tried by now, so every bad one is listed.
    if (!problems.empty()) return problems;
    std::vector<Painted> shown;
    if (!options.contactSheet.empty()) {
        for (const Painted& p : painted)
            shown.push_back(
                {p.recipe, SurfacePtr(SDL_DuplicateSurface(p.picture.get())), p.trimmed});
    }
    writeSheet(sheetStem, painted, res, problems);
    if (!options.contactSheet.empty()) {
        // The font is opened only for the contact sheet. By now the sheet itself has been handled,
        // so a bad font adds a problem without undoing it.
        TTF_Font* font = TTF_OpenFont(options.fontPath.c_str(), 32);
        if (!font) {
            problems.push_back(options.fontPath +
                               ": cannot open the caption font: " + TTF_GetError());
        } else {
            writeContactSheet(shown, font, options.contactSheet, problems);
            TTF_CloseFont(font);
        }
    }
    return problems;
}

}  // namespace art
