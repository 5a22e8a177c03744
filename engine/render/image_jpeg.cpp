// JPEG through libjpeg. Decoder errors of any kind jump back to the reader
// through an error manager of our own; the source manager reads the file in
// 4096-byte pieces through cFile. Between setjmp and the end of decoding no
// object with a destructor is made.
#include <csetjmp>
#include <cstdio>
#include <vector>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/render/image.h"

namespace vok {

namespace {

const char* const kSender = "Data Manager";
constexpr size_t kPiece = 4096;

struct sErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<sErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    longjmp(err->jump, 1);
}

void OutputMessage(j_common_ptr) {}

struct sSource {
    jpeg_source_mgr pub;
    cFile* file;
    JOCTET* buffer;
    bool started;    // no byte read yet: an empty file is an error
    bool truncated;  // the file ended before the last row was decoded
};

void InitSource(j_decompress_ptr info) { reinterpret_cast<sSource*>(info->src)->started = false; }

boolean FillInput(j_decompress_ptr info) {
    auto* src = reinterpret_cast<sSource*>(info->src);
    size_t n = src->file->Read(kPiece, 1, src->buffer);
    if (n == 0) {
        if (!src->started) ERREXIT(info, JERR_INPUT_EMPTY);
        // Past the end: an end-of-image marker lets the decoder finish; a
        // file that ends before its last row is still refused afterwards.
        if (info->output_height == 0 || info->output_scanline < info->output_height) src->truncated = true;
        WARNMS(info, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->started = true;
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count) {
    auto* src = reinterpret_cast<sSource*>(info->src);
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        FillInput(info);
    }
    if (count > 0) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void TermSource(j_decompress_ptr) {}

// Everything the decoder touches across a possible longjmp.
struct sJpegRead {
    jpeg_decompress_struct info;
    sErrorManager err;
    sSource src;
    cImage* image;
};

int KindOf(int components) { return components == 1 ? 1 : components == 3 ? 4 : 0; }

bool Start(sJpegRead& r) {
    jpeg_read_header(&r.info, TRUE);
    jpeg_start_decompress(&r.info);
    const unsigned w = r.info.output_width, h = r.info.output_height;
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    r.image->Create(1, KindOf(r.info.output_components), w, h);
    return !r.image->Empty() && r.image->RowSize(0) == static_cast<size_t>(w) * r.info.output_components;
}

// Rows one at a time, the file's first row stored last.
int Decode(sJpegRead& r) {
    if (setjmp(r.err.jump)) return e_ImageDecodeFailed;
    jpeg_create_decompress(&r.info);
    r.info.src = &r.src.pub;
    if (!Start(r)) {
        std::snprintf(r.err.message, sizeof r.err.message, "unsupported size or colour space");
        return e_ImageDecodeFailed;
    }
    const size_t height = r.image->Height(), rowSize = r.image->RowSize(0);
    while (r.info.output_scanline < r.info.output_height) {
        JSAMPROW row = r.image->Data(0) + (height - 1 - r.info.output_scanline) * rowSize;
        jpeg_read_scanlines(&r.info, &row, 1);
    }
    jpeg_finish_decompress(&r.info);
    if (r.src.truncated) {
        std::snprintf(r.err.message, sizeof r.err.message, "file ends inside the pixels");
        return e_ImageDecodeFailed;
    }
    return e_ImageOk;
}

}  // namespace

int ReadJPEG(const filename& path, cImage* image) {
    if (!image) return e_ImageDecodeFailed;
    cFile file;
    if (file.Open(path, "rb") != 0) return e_ImageCantOpen;
    std::vector<JOCTET> buffer(kPiece);
    sJpegRead r{};
    r.image = image;
    r.info.err = jpeg_std_error(&r.err.pub);
    r.err.pub.error_exit = ErrorExit;
    r.err.pub.output_message = OutputMessage;
    r.src.pub.init_source = InitSource;
    r.src.pub.fill_input_buffer = FillInput;
    r.src.pub.skip_input_data = SkipInput;
    r.src.pub.resync_to_restart = jpeg_resync_to_restart;
    r.src.pub.term_source = TermSource;
    r.src.file = &file;
    r.src.buffer = buffer.data();
    const int result = Decode(r);
    jpeg_destroy_decompress(&r.info);
    if (result != e_ImageOk) {
        image->Clear();
        LogWarning(kSender, "Internal error in JPEG file: %s\n", path.c_str());
        LogWarning(kSender, "JPEG file %s: %s\n", path.c_str(), r.err.message);
    }
    return result;
}

}  // namespace vok
