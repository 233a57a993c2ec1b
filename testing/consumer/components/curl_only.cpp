// Uses the download library alone.
#include "trelk/nuk/curl/curl_downloader.h"

int main() {
    return curl_status_means_whole(200) ? 0 : 1;
}
