/* Frame times of any SDL program, measured from outside: preloaded, it
 * notes the time of every SDL_GL_SwapWindow and, when the program ends,
 * prints one line about the frames after the first FRAME_CLOCK_SKIP seconds
 * (default 5: start-up and loading) and, with FRAME_CLOCK_SPAN, within that
 * many seconds after them (to keep the end of a level and the menu out):
 *
 *   frames 3120 in 55.0 s: 56.7 fps, median 17.2 ms, 99th 24.1 ms, worst 31.0 ms
 *
 * to the file FRAME_CLOCK_OUT (appended) or else to standard error. A frame
 * is the time from one swap to the next, so it holds everything the program
 * and the driver do for it. With FRAME_CLOCK_SLOW=ms every counted frame
 * that took longer is named on standard error as it ends, with its time
 * since the first swap, to find what it did in the program's own log.
 *
 *   LD_PRELOAD=../bench/libframe_clock.so FRAME_CLOCK_OUT=/tmp/f.txt FRAME_CLOCK_SKIP=15 \
 *       FRAME_CLOCK_SPAN=60 ./kolbax2 --level aurora 1 --autoplay --level-time 80
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kMaxFrames = 1 << 20 };

static double g_Start = -1, g_Last = -1, g_Skip = 5, g_Span = 1e9, g_Slow = 1e9;
static float* g_Frames;
static int g_Count;

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static int Compare(const void* a, const void* b) {
    const float x = *(const float*)a, y = *(const float*)b;
    return (x > y) - (x < y);
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (real) real(window);
    const double now = Now();
    if (g_Start < 0) {
        const char* skip = getenv("FRAME_CLOCK_SKIP");
        const char* span = getenv("FRAME_CLOCK_SPAN");
        if (skip) g_Skip = atof(skip);
        if (span) g_Span = atof(span);
        const char* slow = getenv("FRAME_CLOCK_SLOW");
        if (slow) g_Slow = atof(slow);
        g_Start = now;
        g_Frames = malloc(sizeof(float) * kMaxFrames);
    }
    const double t = now - g_Start;
    if (g_Last >= 0 && t >= g_Skip && t <= g_Skip + g_Span && g_Frames && g_Count < kMaxFrames) {
        const float ms = (float)((now - g_Last) * 1000);
        g_Frames[g_Count++] = ms;
        if (ms > g_Slow) fprintf(stderr, "frame_clock: slow frame at %.3f s: %.1f ms\n", t, ms);
    }
    g_Last = now;
}

__attribute__((destructor)) static void Report(void) {
    if (!g_Frames || g_Count == 0) return;
    double total = 0;
    for (int i = 0; i < g_Count; ++i) total += g_Frames[i];
    qsort(g_Frames, (size_t)g_Count, sizeof(float), Compare);
    const char* path = getenv("FRAME_CLOCK_OUT");
    FILE* out = path ? fopen(path, "a") : NULL;
    fprintf(out ? out : stderr,
            "frames %d in %.1f s: %.1f fps, median %.1f ms, 99th %.1f ms, worst %.1f ms\n", g_Count,
            total / 1000, g_Count * 1000 / total, g_Frames[g_Count / 2], g_Frames[(int)(g_Count * 0.99)],
            g_Frames[g_Count - 1]);
    if (out) fclose(out);
    free(g_Frames);
}
