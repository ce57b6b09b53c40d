/* input_latency: key presses through XTest against the game's state dump.
 * Reads `trishot --dump -` (line-buffered) on stdin and timestamps each line
 * as it arrives: a line is written right after its frame's present returned,
 * so it stands for that presented frame. For each press (Down and Up in turn)
 * it counts the presented frames from the press to the first one whose player
 * moved that way, and prints one line per press and the median.
 * It first gets into stage 1 itself (Z on the title, C on the prologue).
 * usage: trishot --dump - | input_latency WINDOW_ID_FILE PRESSES
 *   WINDOW_ID_FILE  read (while the dump is drained) once it holds the window id
 * build: cc -O2 -o input_latency input_latency.c -lX11 -lXtst
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

/* The player's y in a dump line; 0 when the line has no player. */
static int player_y(const char *line, double *y) {
    const char *p = strstr(line, "\"player\":{");
    if (!p) return 0;
    p = strstr(p, "\"y\":");
    if (!p) return 0;
    *y = atof(p + 4);
    return 1;
}

/* The scene number in a dump line; -1 when absent. */
static int scene(const char *line) {
    const char *p = strstr(line, "\"state\":");
    return p ? atoi(p + 8) : -1;
}

static char buf[1 << 16];
static size_t used;

/* Waits up to `timeout` ms for one dump line; 1 with its arrival time. */
static int next_line(char *line, size_t size, double *when, int timeout) {
    for (;;) {
        char *nl = memchr(buf, '\n', used);
        if (nl) {
            size_t n = (size_t)(nl - buf);
            size_t c = n < size - 1 ? n : size - 1;
            memcpy(line, buf, c);
            line[c] = 0;
            memmove(buf, nl + 1, used - n - 1);
            used -= n + 1;
            return 1;
        }
        struct pollfd pfd = {0, POLLIN, 0};
        if (poll(&pfd, 1, timeout) <= 0) return 0;
        ssize_t r = read(0, buf + used, sizeof buf - used);
        if (r <= 0) return -1;
        *when = now_ms();
        used += (size_t)r;
    }
}

static int cmp(const void *a, const void *b) {
    int x = *(const int *)a, y = *(const int *)b;
    return (x > y) - (x < y);
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s WINDOW_ID_FILE PRESSES\n", argv[0]);
        return 2;
    }
    int presses = atoi(argv[2]);
    Display *d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "cannot open display\n"); return 1; }
    static char line[1 << 16];
    double when = 0, y = 0, lastY = 0;
    /* Keep the pipe drained while the game starts. */
    Window win = 0;
    int state = -1;
    while (win == 0) {
        if (next_line(line, sizeof line, &when, 20) < 0) return 1;
        FILE *f = fopen(argv[1], "r");
        if (f) {
            unsigned long id = 0;
            if (fscanf(f, "%lu", &id) == 1) win = (Window)id;
            fclose(f);
        }
    }
    XSetInputFocus(d, win, RevertToParent, CurrentTime);
    XSync(d, False);
    /* Into stage 1: Z leaves the title, C the prologue; then a second of play. */
    const int kTitle = 1, kStage1 = 2, kPrologue = 7;
    double playing = 0;
    while (playing == 0 || now_ms() - playing < 1000) {
        int r = next_line(line, sizeof line, &when, 20);
        if (r < 0) return 1;
        if (r == 0) continue;
        state = scene(line);
        if (state == kStage1) {
            if (playing == 0) playing = now_ms();
            continue;
        }
        playing = 0;
        if (state != kTitle && state != kPrologue) continue;
        KeyCode key = XKeysymToKeycode(d, state == kTitle ? XK_z : XK_c);
        XTestFakeKeyEvent(d, key, True, CurrentTime);
        XSync(d, False);
        for (double until = now_ms() + 100; now_ms() < until;)
            if (next_line(line, sizeof line, &when, 5) < 0) return 1;
        XTestFakeKeyEvent(d, key, False, CurrentTime);
        XSync(d, False);
    }
    KeyCode keys[2] = {XKeysymToKeycode(d, XK_Down), XKeysymToKeycode(d, XK_Up)};
    int *frames = calloc((size_t)presses, sizeof *frames);
    int done = 0, misses = 0;
    srand(1);
    while (done < presses && misses < presses) {
        /* Let a random part of a frame pass, reading lines meanwhile. */
        double until = now_ms() + 120 + rand() % 200;
        int r;
        while (now_ms() < until) {
            r = next_line(line, sizeof line, &when, 5);
            if (r < 0) goto out;
            if (r > 0 && player_y(line, &y)) lastY = y;
        }
        /* Drain what already arrived, so lastY is the newest frame. */
        while ((r = next_line(line, sizeof line, &when, 0)) > 0)
            if (player_y(line, &y)) lastY = y;
        int k = done % 2;
        XTestFakeKeyEvent(d, keys[k], True, CurrentTime);
        XSync(d, False);
        double pressed = now_ms();
        int count = 0, seen = 0;
        while (!seen && now_ms() - pressed < 500) {
            r = next_line(line, sizeof line, &when, 50);
            if (r < 0) goto out;
            if (r == 0 || !player_y(line, &y)) continue;
            ++count;
            if ((k == 0 && y > lastY) || (k == 1 && y < lastY)) {
                seen = 1;
                printf("press %d %s: %d frames, %.1f ms\n", done, k ? "up" : "down", count,
                       when - pressed);
            }
        }
        XTestFakeKeyEvent(d, keys[k], False, CurrentTime);
        XSync(d, False);
        if (seen) frames[done++] = count; else ++misses;
    }
out:
    if (done == 0) { fprintf(stderr, "no press was seen to move the player\n"); return 1; }
    qsort(frames, (size_t)done, sizeof *frames, cmp);
    printf("presses %d (not seen %d), frames to the move: median %d, min %d, max %d\n", done,
           misses, frames[(done - 1) / 2], frames[0], frames[done - 1]);
    return 0;
}
