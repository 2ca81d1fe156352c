#!/usr/bin/env node
// Writes the sprite-sheet test fixtures: a handful of small patterned source pictures and the
// sheets a third-party texture packer (free-tex-packer-core) makes of them, written through our
// own property-list template (sheet.plist.mst). The engine's tests cut every frame out of the
// packed texture again and compare it with its source picture pixel for pixel.
//
// The sheet format, as the template writes it: an XML property list whose "frames" dictionary
// maps each frame name to
//   frame            {{x,y},{w,h}}  where the frame sits in the texture; w and h are the frame's
//                                   own width and height, so a turned frame covers h by w
//   rotated          true when the frame is stored turned a quarter clockwise
//   sourceColorRect  {{x,y},{w,h}}  the kept (trimmed) part inside the original picture, y down
//   offset           {x,y}          that part's centre less the original's centre, y up
//   sourceSize       {w,h}          the original picture's size, margins included
// and whose "metadata" dictionary gives format 2, the pixel format, the texture's size and its
// file name (textureFileName).
//
// Usage: node make-fixtures.js [output folder]   (default: tests/fixtures/resources)
// Needs `npm install` in this folder first (node_modules is not committed).
"use strict";

const fs = require("fs");
const path = require("path");
const { PNG } = require("pngjs");
const { packAsync } = require("free-tex-packer-core");

// The packer renders each sheet's description through this mustache template of ours. The format
// stores turned and trimmed frames, so the packer may turn and trim (each sheet still decides).
const sheetExporter = {
    fileExt: "plist",
    template: path.join(__dirname, "sheet.plist.mst"),
    allowRotation: true,
    allowTrim: true,
};

const out = path.resolve(process.argv[2] || path.join(__dirname, "../../tests/fixtures/resources"));

// A picture of w x h whose every pixel tells where it is, so a frame cut out turned, mirrored or
// shifted never matches. `border` = [left, top, right, bottom] transparent margins (trimmed away
// by the packer); uneven margins give fractional offsets.
function patterned(w, h, seed, border = [0, 0, 0, 0]) {
    const png = new PNG({ width: w, height: h });
    const [l, t, r, b] = border;
    for (let y = 0; y < h; y++) {
        for (let x = 0; x < w; x++) {
            const i = (y * w + x) * 4;
            const inside = x >= l && y >= t && x < w - r && y < h - b;
            png.data[i] = inside ? (seed * 53 + x * 17) & 0xff : 0;
            png.data[i + 1] = inside ? (seed * 29 + y * 23) & 0xff : 0;
            png.data[i + 2] = inside ? (seed * 71 + ((x ^ y) * 5)) & 0xff : 0;
            png.data[i + 3] = inside ? (x + y === l + t ? 128 : 255) : 0;
        }
    }
    return PNG.sync.write(png);
}

// Solid blocks survive JPEG compression nearly unchanged.
function blocks(w, h, seed) {
    const png = new PNG({ width: w, height: h });
    for (let y = 0; y < h; y++) {
        for (let x = 0; x < w; x++) {
            const i = (y * w + x) * 4;
            const q = (x < w / 2 ? 0 : 1) + (y < h / 2 ? 0 : 2);
            png.data[i] = [200, 30, 30, 240][q] ^ (seed * 40 & 0x3f);
            png.data[i + 1] = [30, 200, 30, 240][q];
            png.data[i + 2] = [30, 30, 200, 40][q];
            png.data[i + 3] = 255;
        }
    }
    return PNG.sync.write(png);
}

const sheets = [
    {
        // Trimmed and rotated frames with folder-style names.
        name: "packed_mixed",
        options: { allowRotation: true, allowTrim: true, width: 64, height: 128 },
        sources: [
            ["ui/bar_tall.png", patterned(6, 40, 1)],
            ["ui/bar_long.png", patterned(44, 5, 2)],
            ["ui/icon_trim_odd.png", patterned(15, 13, 3, [3, 1, 1, 4])],
            ["ui/icon_trim_even.png", patterned(16, 16, 4, [2, 2, 4, 6])],
            ["chars/silhouette_a.png", patterned(9, 30, 5, [1, 5, 2, 0])],
            ["chars/silhouette_b.png", patterned(28, 7, 6, [0, 0, 3, 1])],
            ["bg_plain.png", patterned(20, 12, 7)],
        ],
    },
    {
        // Nothing trimmed or turned: the plain case.
        name: "packed_plain",
        options: { allowRotation: false, allowTrim: false, padding: 1 },
        sources: [
            ["btn_ok.png", patterned(12, 8, 8)],
            ["btn_cancel.png", patterned(10, 10, 9, [2, 2, 2, 2])],
            ["icon_dot.png", patterned(1, 1, 10)],
        ],
    },
    {
        // A JPEG texture.
        name: "packed_jpeg",
        options: { allowRotation: false, allowTrim: false, textureFormat: "jpg", padding: 2 },
        sources: [
            ["img_block_a.png", blocks(16, 16, 1)],
            ["img_block_b.png", blocks(16, 24, 2)],
        ],
    },
];

async function main() {
    for (const sheet of sheets) {
        const images = [];
        for (const [name, contents] of sheet.sources) {
            const file = path.join(out, "sources", sheet.name, name);
            fs.mkdirSync(path.dirname(file), { recursive: true });
            fs.writeFileSync(file, contents);
            images.push({ path: name, contents });
        }
        const files = await packAsync(images, {
            textureName: sheet.name,
            exporter: sheetExporter,
            detectIdentical: false,
            removeFileExtension: false,
            prependFolderName: true,
            packer: "MaxRectsBin",
            packerMethod: "BestShortSideFit",
            ...sheet.options,
        });
        for (const f of files) {
            fs.writeFileSync(path.join(out, f.name), f.buffer);
            console.log("wrote", path.join(out, f.name));
        }
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
