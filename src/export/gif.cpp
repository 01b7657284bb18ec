// The GIF87a writer: one global colour table, one image, the GIF variant of
// LZW packed least significant bit first into 255-byte sub-blocks.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "export/save_screen.h"
#include "export/writing.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "screen/screen.h"

namespace {

constexpr int kMaxBits = 12;
constexpr int kHashSlots = 7177;
constexpr std::size_t kOutputPiece = 5000;

struct LzwSetup {
    int pixel_bits;   // bits per pixel of the colour table
    int first_bits;   // first code size
    int clear, end, first_free, first_limit;
};

bool valid_colours(int colours) {
    return colours == 2 || colours == 16 || colours == 256;
}

LzwSetup lzw_setup(int colours) {
    LzwSetup s{};
    s.pixel_bits = colours == 2 ? 1 : colours == 16 ? 4 : 8;
    // GIF codes start one bit wider than the pixels, and never below 3 bits.
    const int root_bits = s.pixel_bits < 2 ? 2 : s.pixel_bits;
    s.first_bits = root_bits + 1;
    s.clear = 1 << root_bits;
    s.end = s.clear + 1;
    s.first_free = s.clear + 2;
    s.first_limit = 1 << s.first_bits;
    return s;
}

// The string table: (prefix, pixel) -> code, open addressing.
struct StringTable {
    std::int32_t key[kHashSlots];
    std::int16_t code[kHashSlots];
};

void table_clear(StringTable& t) {
    std::memset(t.key, 0xFF, sizeof t.key);
}

// The slot holding (prefix, pixel), or the empty slot where it belongs.
int table_slot(const StringTable& t, int prefix, int pixel) {
    const std::int32_t wanted = (prefix << 8) | pixel;
    int slot = ((prefix << 8) ^ pixel) % kHashSlots;
    const int step = slot == 0 ? 1 : kHashSlots - slot;
    while (t.key[slot] != -1 && t.key[slot] != wanted) {
        slot -= step;
        if (slot < 0) slot += kHashSlots;
    }
    return slot;
}

// Codes the rectangle row by row: row(y) gives the `width` pixels of row y
// (it is called as each row begins), emit(code, bits) takes every code.
template <typename Row, typename Emit>
void lzw_encode(int width, int height, int colours, Row row, Emit emit) {
    const LzwSetup setup = lzw_setup(colours);
    const int mask = colours - 1;
    static StringTable table;
    table_clear(table);
    int bits = setup.first_bits;
    int limit = setup.first_limit;
    int next_free = setup.first_free;

    emit(setup.clear, bits);
    const std::uint8_t* pixels = row(0);
    int prefix = pixels[0] & mask;
    for (int y = 0; y < height; ++y) {
        if (y > 0) pixels = row(y);
        for (int x = y == 0 ? 1 : 0; x < width; ++x) {
            const int c = pixels[x] & mask;
            const int slot = table_slot(table, prefix, c);
            if (table.key[slot] != -1) {
                prefix = table.code[slot];
                continue;
            }
            emit(prefix, bits);
            const int d = next_free++;
            table.key[slot] = (prefix << 8) | c;
            table.code[slot] = static_cast<std::int16_t>(d);
            prefix = c;
            if (d == limit) {
                limit *= 2;
                if (bits == kMaxBits) {
                    emit(setup.clear, kMaxBits);
                    table_clear(table);
                    bits = setup.first_bits;
                    limit = setup.first_limit;
                    next_free = setup.first_free;
                } else {
                    ++bits;
                }
            }
        }
    }
    emit(prefix, bits);
    // The decoder adds one more string on reading that last code and widens
    // when it fills the size; the end code has to be written at that width.
    if (next_free == limit && bits < kMaxBits) ++bits;
    emit(setup.end, bits);
}

// Codes packed least significant bit first.
struct BitPacker {
    std::uint32_t accumulator = 0;
    int pending = 0;
};

template <typename Out>
void pack(BitPacker& p, int code, int bits, Out out) {
    p.accumulator |= static_cast<std::uint32_t>(code) << p.pending;
    p.pending += bits;
    while (p.pending > 7) {
        out(static_cast<std::uint8_t>(p.accumulator & 0xFF));
        p.accumulator >>= 8;
        p.pending -= 8;
    }
}

// After the end code: a code 0 pushes the last bits out. Bits it leaves
// pending are its own zeros, except when the end code's tail and the code 0
// together fill less than a byte: only then one more byte goes out, or the
// end code would be cut short.
template <typename Out>
void pack_finish(BitPacker& p, int bits, Out out) {
    if (p.pending == 0) return;
    pack(p, 0, bits, out);
    if (p.pending > bits) out(static_cast<std::uint8_t>(p.accumulator & 0xFF));
    p.pending = 0;
    p.accumulator = 0;
}

// Data bytes into 255-byte sub-blocks, sub-blocks into pieces of output.
struct BlockWriter {
    PictureFile* file = nullptr;
    std::uint8_t block[255];
    int in_block = 0;
    std::vector<std::uint8_t> piece;
};

void send(BlockWriter& w, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        w.piece.push_back(bytes[i]);
        if (w.piece.size() == kOutputPiece) {
            picture_write(*w.file, w.piece.data(), w.piece.size());
            w.piece.clear();
        }
    }
}

void close_block(BlockWriter& w) {
    if (w.in_block == 0) return;
    const std::uint8_t length = static_cast<std::uint8_t>(w.in_block);
    send(w, &length, 1);
    send(w, w.block, static_cast<std::size_t>(w.in_block));
    w.in_block = 0;
}

void data_byte(BlockWriter& w, std::uint8_t byte) {
    w.block[w.in_block++] = byte;
    if (w.in_block == 255) close_block(w);
}

void put16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

std::vector<GifCode> gif_lzw_codes(const std::vector<std::uint8_t>& pixels, int colours) {
    std::vector<GifCode> codes;
    if (pixels.empty() || !valid_colours(colours)) return codes;
    int last_bits = 0;
    lzw_encode(static_cast<int>(pixels.size()), 1, colours,
               [&](int) { return pixels.data(); },
               [&](int code, int bits) {
                   codes.push_back({code, bits});
                   last_bits = bits;
               });
    BitPacker p;
    for (const GifCode& c : codes) pack(p, c.code, c.bits, [](std::uint8_t) {});
    if (p.pending > 0) codes.push_back({0, last_bits});
    return codes;
}

std::vector<std::uint8_t> gif_lzw_bytes(const std::vector<std::uint8_t>& pixels, int colours) {
    std::vector<std::uint8_t> bytes;
    if (pixels.empty() || !valid_colours(colours)) return bytes;
    BitPacker p;
    auto out = [&](std::uint8_t b) { bytes.push_back(b); };
    int last_bits = 0;
    lzw_encode(static_cast<int>(pixels.size()), 1, colours,
               [&](int) { return pixels.data(); },
               [&](int code, int bits) {
                   pack(p, code, bits, out);
                   last_bits = bits;
               });
    pack_finish(p, last_bits, out);
    return bytes;
}

int save_screen_gif(const std::string& file_name, int width, int height, int x1, int y1, int x2,
                    int y2, int colours, int palette_flag) {
    if (!valid_colours(colours) || x1 < 0 || y1 < 0 || x2 >= kScreenWidth || y2 >= kScreenHeight ||
        x1 > x2 || y1 > y2 || width < 1 || width > 65535 || height < 1 || height > 65535) {
        return 5;
    }
    PictureFile file;
    if (int code = picture_open(file, file_name); code != 0) return code;
    const Image under_bar = save_rect(10, 10, 220, 30);

    const LzwSetup setup = lzw_setup(colours);
    const bool table = palette_flag == 2;
    std::vector<std::uint8_t> head = {'G', 'I', 'F', '8', '7', 'a'};
    put16(head, width);
    put16(head, height);
    head.push_back(static_cast<std::uint8_t>((table ? 0x80 : 0) + 0x50 + setup.pixel_bits - 1));
    head.push_back(0);
    head.push_back(0);
    if (table) {
        const Palette palette = read_palette();
        for (int n = 0; n < colours; ++n)
            for (int c = 0; c < 3; ++c)
                head.push_back(static_cast<std::uint8_t>(palette.rgb[n][c] * 65280 / 16128));
    }
    head.push_back(',');
    put16(head, 0);
    put16(head, 0);
    put16(head, x2 - x1 + 1);
    put16(head, y2 - y1 + 1);
    head.push_back(static_cast<std::uint8_t>(setup.pixel_bits - 1));
    head.push_back(static_cast<std::uint8_t>(setup.first_bits - 1));

    BlockWriter w;
    w.file = &file;
    w.piece.reserve(kOutputPiece);
    send(w, head.data(), head.size());

    BitPacker p;
    int last_bits = 0;
    auto out = [&](std::uint8_t b) { data_byte(w, b); };
    // The pixels are copied row by row before the bar can touch them; the
    // bar covers rows 10 to 30, which are read by then.
    std::vector<std::uint8_t> row_pixels(static_cast<std::size_t>(x2 - x1 + 1));
    ProgressBar bar{10, 10};
    lzw_encode(
        x2 - x1 + 1, y2 - y1 + 1, colours,
        [&](int r) {
            const int y = y1 + r;
            if (y > 30) update_progress_bar(bar, static_cast<float>(y) / static_cast<float>(y2));
            std::memcpy(row_pixels.data(), &plane.pixels[y][x1], row_pixels.size());
            return static_cast<const std::uint8_t*>(row_pixels.data());
        },
        [&](int code, int bits) {
            pack(p, code, bits, out);
            last_bits = bits;
        });
    pack_finish(p, last_bits, out);
    close_block(w);
    const std::uint8_t tail[] = {0, ';', 26, 26, 26, 26, 26, 26, 26, 26};
    send(w, tail, sizeof tail);
    if (!w.piece.empty()) picture_write(file, w.piece.data(), w.piece.size());

    const int code = picture_commit(file, file_name);
    put_image(10, 10, under_bar, PutMode::Copy);
    return code;
}
