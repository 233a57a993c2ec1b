// Answers of an HTTP server to the downloader, for a destination that already holds the first bytes of a file whose
// true contents the target knows. A server on a loopback port sends each answer.
//
// Most inputs describe an answer (its status, framing, Content-Range, Content-Length, body and trailers), which the
// target builds. Such a server may be wrong about lengths and may send too much or too little, but whatever it states
// about the file itself is true: a total is the file's length, a body brings the file's bytes from where its range
// starts (or, once, all of the file, with a Content-Length that says so), and where a body ends without a stated
// length (the last chunk, the end of the connection) the file ends too. Whatever the answer, the destination must
// then be a prefix of the true file, no shorter than before, and a success must mean the whole file; and an answer
// that a sound server could have given (the rest of the file, trailers or not, or the word that nothing is left) must
// succeed.
//
// An input whose second byte has its high bit set is an answer as it stands instead, header lines and all. Of such
// an answer nothing is known, so only the bytes that the destination held must stay.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "testing/fuzzing/fuzzing.h"
#include "trelk/nuk/curl/curl_downloader.h"

namespace {

constexpr std::string_view TRUE_FILE = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr uint8_t FILE_SIZE = TRUE_FILE.size();

constexpr uint8_t RAW = 0x80;
constexpr std::array STATUSES = {200, 206, 206, 416, 404};
enum FRAMING : uint8_t { LENGTH, CLOSE, CHUNKED };
// HUGE starts past what 64 bits hold, so that its body is none of the file's.
enum RANGE_FORM : uint8_t { NO_RANGE, FULL, NO_TOTAL, OPEN, UNSATISFIED, NO_SLASH, TWICE, HUGE, RANGE_FORMS };
enum LENGTH_FORM : uint8_t { NO_LENGTH, OF_BODY, OF_RANGE, OF_FILE, OTHER, NOT_A_NUMBER, TWO_LENGTHS, LENGTH_FORMS };
// Past the first three, lines that are no header at all.
constexpr std::array TRAILERS = {"", "Content-Range: bytes 0-0/1\r\n", "Content-Length: 1\r\n", "HTTP/1.1 200 OK\r\n",
                                 "Content-Range: bytes */1\r\nHTTP/1.1 416 Range Not Satisfiable\r\n"};
constexpr uint8_t WELL_FORMED_TRAILERS = 3;
constexpr uint8_t TO_THE_END = 0xff;

// One answer, as ten input bytes. Missing bytes are 0.
struct MODEL {
    uint8_t held = 0;                // bytes the destination holds before
    uint8_t status = 0;              // in STATUSES; with RAW, the rest of the input is the answer
    FRAMING framing = LENGTH;        // LENGTH without a Content-Length is CLOSE
    bool terminated = false;         // the last chunk comes
    bool interim = false;            // a "100 Continue" comes first
    bool lower_case = false;         // header names in lower case
    uint8_t trailer = 0;             // in TRAILERS
    RANGE_FORM range = NO_RANGE;     // of the Content-Range header
    int8_t first = 0;                // the range's first byte, from the end of the held bytes
    uint8_t span = 0;                // bytes in the range, or TO_THE_END of the file
    LENGTH_FORM length = NO_LENGTH;  // of the Content-Length header
    uint8_t other_length = 0;        // for OTHER
    uint8_t body = 0;                // bytes in the body
    bool whole_file_body = false;    // the body is all of the file, whatever the range says

    static MODEL decode(const uint8_t* data, size_t size) {
        std::array<uint8_t, 10> bytes{};
        std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
        return {.held = static_cast<uint8_t>(bytes[0] % (FILE_SIZE + 1)),
                .status = bytes[1],
                .framing = static_cast<FRAMING>((bytes[2] & 0x03) % 3),
                .terminated = (bytes[2] & 0x04) != 0,
                .interim = (bytes[2] & 0x08) != 0,
                .lower_case = (bytes[2] & 0x10) != 0,
                .trailer = static_cast<uint8_t>((bytes[2] >> 5) % TRAILERS.size()),
                .range = static_cast<RANGE_FORM>(bytes[3] % RANGE_FORMS),
                .first = static_cast<int8_t>(bytes[4]),
                .span = bytes[5],
                .length = static_cast<LENGTH_FORM>(bytes[6] % LENGTH_FORMS),
                .other_length = bytes[7],
                .body = bytes[8],
                .whole_file_body = (bytes[9] & 1) != 0};
    }

    std::string encode() const {
        const uint8_t flags = static_cast<uint8_t>(framing | (terminated ? 0x04 : 0) | (interim ? 0x08 : 0) |
                                                   (lower_case ? 0x10 : 0) | trailer << 5);
        const std::array<uint8_t, 10> bytes = {held, status, flags,        range, static_cast<uint8_t>(first),
                                               span, length, other_length, body,  whole_file_body};
        return {bytes.begin(), bytes.end()};
    }
};

std::string number(int64_t value) {
    return std::to_string(value);
}

// The body's bytes are the file's from `from` on; past its end they are not the file's.
std::string file_bytes(int64_t from, int64_t count) {
    std::string bytes(static_cast<size_t>(count), '#');
    for (int64_t at = from; at < from + count && at < FILE_SIZE; ++at) {
        bytes[static_cast<size_t>(at - from)] = TRUE_FILE[static_cast<size_t>(at)];
    }
    return bytes;
}

struct ANSWER {
    std::string text;
    bool sound;  // the rest of the file, or the word that nothing is left, as a sound server gives it
};

// Builds the answer, keeping to what the server may state about the file (see the top of the file).
ANSWER answer_of(MODEL model) {
    const int status = STATUSES[model.status % STATUSES.size()];
    const int64_t first = std::max<int64_t>(0, model.held + model.first);
    const bool total_stated = model.range == FULL || model.range == OPEN || model.range == UNSATISFIED;
    int64_t last = model.span == TO_THE_END ? FILE_SIZE - 1 : first + model.span - 1;
    if (!total_stated) {
        last = std::min<int64_t>(last, FILE_SIZE - 1);  // an unstated total is still the file's
    }
    const int64_t range_length = std::max<int64_t>(0, last - first + 1);
    int64_t body = model.body;
    int64_t from = status == 206 ? first : 0;
    if (model.range == HUGE && status == 206) {
        from = FILE_SIZE;
    }

    if (model.whole_file_body) {
        model.framing = LENGTH;
        model.length = OF_FILE;
        body = FILE_SIZE;
        from = 0;
    }
    if (status == 200 && model.length != NO_LENGTH && model.length != NOT_A_NUMBER && model.length != TWO_LENGTHS) {
        model.length = OF_FILE;  // what a whole answer says of its length is the file's length
    }
    if (model.framing == LENGTH && model.length == NO_LENGTH) {
        model.framing = CLOSE;
    }
    if (status == 200 && model.length != OF_FILE) {
        // Without a length the body is all of the file, or less when it breaks off.
        body = model.framing == CLOSE || model.terminated ? FILE_SIZE : std::min<int64_t>(body, FILE_SIZE);
    }

    const auto name = [&](std::string text) {
        if (model.lower_case) {
            for (char& letter : text) {
                letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
            }
        }
        return text;
    };
    std::string headers;
    const std::string span = number(first) + '-' + number(last);
    switch (model.range) {
        case NO_RANGE:
            break;
        case FULL:
            headers += name("Content-Range") + ": bytes " + span + '/' + number(FILE_SIZE) + "\r\n";
            break;
        case NO_TOTAL:
            headers += name("Content-Range") + ": bytes " + span + "/*\r\n";
            break;
        case OPEN:
            headers += name("Content-Range") + ": bytes " + number(first) + "-/" + number(FILE_SIZE) + "\r\n";
            break;
        case UNSATISFIED:
            headers += name("Content-Range") + ": bytes */" + number(FILE_SIZE) + "\r\n";
            break;
        case NO_SLASH:
            headers += name("Content-Range") + ": bytes " + span + "\r\n";
            break;
        case TWICE:
            headers += name("Content-Range") + ": bytes " + span + '/' + number(FILE_SIZE) + "\r\n";
            headers += name("Content-Range") + ": bytes 0-" + number(FILE_SIZE - 1) + '/' + number(FILE_SIZE) + "\r\n";
            break;
        case HUGE:
            headers += name("Content-Range") + ": bytes 9223372036854775808-" + number(last) + '/' + number(FILE_SIZE) +
                       "\r\n";
            break;
        case RANGE_FORMS:
            break;
    }
    const std::string length_name = name("Content-Length") + ": ";
    switch (model.length) {
        case NO_LENGTH:
            break;
        case OF_BODY:
            headers += length_name + number(body) + "\r\n";
            break;
        case OF_RANGE:
            headers += length_name + number(range_length) + "\r\n";
            break;
        case OF_FILE:
            headers += length_name + number(FILE_SIZE) + "\r\n";
            break;
        case OTHER:
            headers += length_name + number(model.other_length) + "\r\n";
            break;
        case NOT_A_NUMBER:
            headers += length_name + "-" + number(body) + "\r\n";
            break;
        case TWO_LENGTHS:
            headers += length_name + number(body) + "\r\n" + length_name + number(body + 1) + "\r\n";
            break;
        case LENGTH_FORMS:
            break;
    }
    if (model.framing == CHUNKED) {
        headers += name("Transfer-Encoding") + ": chunked\r\n";
    }

    const std::string bytes = status == 206 || status == 200 ? file_bytes(from, body) : std::string(body, '!');
    std::string content = bytes;
    if (model.framing == CHUNKED) {
        content.clear();
        for (size_t at = 0; at < bytes.size(); at += 7) {
            const std::string chunk = bytes.substr(at, 7);
            std::ostringstream size;
            size << std::hex << chunk.size();
            content += size.str() + "\r\n" + chunk + "\r\n";
        }
        if (model.terminated) {
            content += std::string("0\r\n") + TRAILERS[model.trailer] + "\r\n";
        }
    }
    const std::string interim = model.interim ? "HTTP/1.1 100 Continue\r\n\r\n" : "";

    const bool ends_well = model.framing != CHUNKED || (model.terminated && model.trailer < WELL_FORMED_TRAILERS);
    const bool length_fits =
        model.length == NO_LENGTH || model.length == OF_BODY || (model.length == OF_RANGE && range_length == body) ||
        (model.length == OTHER && model.other_length == body) || (model.length == OF_FILE && body == FILE_SIZE);
    bool sound = false;
    switch (status) {
        case 200:
            sound = model.held == 0 && body == FILE_SIZE;
            break;
        case 206:
            sound = model.range == FULL && first == model.held && first < FILE_SIZE && last == FILE_SIZE - 1 &&
                    range_length == body && !model.whole_file_body;
            break;
        case 416:
            sound = model.held == FILE_SIZE && model.range == UNSATISFIED;
            break;
        default:
            break;
    }
    return {interim + "HTTP/1.1 " + number(status) + " X\r\n" + headers + "\r\n" + content,
            sound && ends_well && length_fits};
}

std::string contents_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_seeds(const std::string& folder) {
    const auto seed = [&](const char* leaf, const MODEL& model) { fuzz_write_seed(folder, leaf, model.encode()); };
    const uint8_t PARTIAL = 1;
    const uint8_t BEYOND = 3;
    seed("whole", {.length = OF_FILE, .body = FILE_SIZE});
    seed("whole_chunked", {.framing = CHUNKED, .terminated = true, .body = FILE_SIZE});
    seed("whole_closed", {.framing = CLOSE, .body = FILE_SIZE});
    seed("cut", {.length = OF_FILE, .body = 10});
    seed("rest", {.held = 10, .status = PARTIAL, .range = FULL, .span = TO_THE_END, .length = OF_RANGE, .body = 26});
    // Bodies that run past their range, or their length.
    seed("past_range_closed", {.held = 10, .status = PARTIAL, .framing = CLOSE, .range = FULL, .span = 5, .body = 30});
    seed("past_range_chunked", {.held = 10,
                                .status = PARTIAL,
                                .framing = CHUNKED,
                                .terminated = true,
                                .range = FULL,
                                .span = TO_THE_END,
                                .body = 40});
    seed("whole_file_for_a_range", {.held = 10, .status = PARTIAL, .range = FULL, .span = 5, .whole_file_body = true});
    seed("past_length_chunked",
         {.framing = CHUNKED, .terminated = true, .length = OF_FILE, .other_length = 0, .body = 50});
    // Ranges that are open, lack a total, or say two things.
    seed("no_total", {.held = 10, .status = PARTIAL, .range = NO_TOTAL, .span = 4, .length = OF_RANGE, .body = 4});
    seed("no_total_to_the_end",
         {.held = 10, .status = PARTIAL, .range = NO_TOTAL, .span = TO_THE_END, .length = OF_RANGE, .body = 26});
    seed("open", {.held = 10, .status = PARTIAL, .framing = CLOSE, .range = OPEN, .body = 26});
    seed("twice", {.held = 10, .status = PARTIAL, .range = TWICE, .span = TO_THE_END, .length = OF_RANGE, .body = 26});
    seed("beyond_total", {.held = 30, .status = PARTIAL, .range = FULL, .span = 9, .length = OF_RANGE, .body = 9});
    seed("huge_first", {.status = PARTIAL, .range = HUGE, .span = TO_THE_END, .length = OF_RANGE, .body = FILE_SIZE});
    // Trailers that carry headers, and an answer before the answer.
    for (uint8_t trailer = 1; trailer < TRAILERS.size(); ++trailer) {
        seed(("trailer_" + number(trailer)).c_str(), {.held = 10,
                                                      .status = PARTIAL,
                                                      .framing = CHUNKED,
                                                      .terminated = true,
                                                      .interim = trailer == 1,
                                                      .lower_case = trailer == 2,
                                                      .trailer = trailer,
                                                      .range = FULL,
                                                      .span = TO_THE_END,
                                                      .body = 26});
    }
    // The file is whole already, or the server thinks so.
    seed("nothing_left", {.held = FILE_SIZE, .status = BEYOND, .range = UNSATISFIED, .length = OF_BODY, .body = 5});
    seed("nothing_left_too_soon", {.held = 20, .status = BEYOND, .range = UNSATISFIED, .length = OF_BODY});
    seed("nothing_left_no_total", {.held = FILE_SIZE, .status = BEYOND, .length = OF_BODY});
    seed("error_page", {.held = 5, .status = 4, .length = OF_BODY, .body = 9});
    // Answers as they stand.
    const auto raw = [&](const char* leaf, uint8_t held, const std::string& text) {
        fuzz_write_seed(folder, leaf, std::string{static_cast<char>(held), static_cast<char>(RAW)} + text);
    };
    raw("raw_ok", 0, "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nabcdef");
    raw("raw_no_length", 0, "HTTP/1.1 200 OK\r\nSet-Cookie: a=b\r\n\r\nbody without length");
    raw("raw_partial", 3,
        "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 3-5/36\r\nContent-Length: 3\r\n\r\ndef");
    raw("raw_chunked", 5,
        "HTTP/1.1 206 OK\r\nTransfer-Encoding: chunked\r\nContent-Range: bytes 5-9/*\r\n\r\n5\r\nfghij\r\n0\r\n\r\n");
    raw("raw_beyond", FILE_SIZE, "HTTP/1.1 416 Range Not Satisfiable\r\ncontent-range: bytes */36\r\n\r\n");
    raw("raw_redirect", 2, "HTTP/1.0 302 Found\r\nLocation: /file\r\nContent-Length: 0\r\n\r\n");
}

FUZZ_LOOPBACK_SERVER* g_server = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_process_init(argc, argv, write_seeds);
    g_server = new FUZZ_LOOPBACK_SERVER;  // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const MODEL model = MODEL::decode(data, size);
    const bool raw = (model.status & RAW) != 0;
    const std::string before(TRUE_FILE.substr(0, model.held));
    const std::string destination =
        fuzz_write_file("file", {reinterpret_cast<const uint8_t*>(before.data()), before.size()});
    const ANSWER answer = raw ? ANSWER{std::string(fuzz_text(data + 2, size - 2)), false} : answer_of(model);
    g_server->answer(answer.text);

    static CURL_DOWNLOADER downloader(g_server->url().c_str(), false, 10);
    CURL_PROGRESS_DATA record;
    const long result = downloader.download_one_file("file", destination, "", &record);
    const std::string after = contents_of(destination);
    fuzz_require_same("the bytes the destination held before and after", after.substr(0, before.size()), before);
    if (raw) {
        return 0;
    }
    const std::string shown = answer.text + "\n-- gave " + number(result) + " (" + number(record.curl_code) + ": " +
                              record.error_text + ") and the file " + after;
    const bool success = curl_status_means_whole(result);
    fuzz_require(after.size() >= before.size() && TRUE_FILE.starts_with(after), "a file of true bytes", shown);
    fuzz_require(!success || (after == TRUE_FILE && record.curl_code == 0), "a whole file", shown);
    fuzz_require(!answer.sound || success, "the success of a sound answer", shown);
    return 0;
}
