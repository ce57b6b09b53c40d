/* input_latency: key presses through XTest against the game's window and state dump.
 * Reads `trishot --dump -` (line-buffered) on stdin, timestamping each line as it arrives (a
 * line is written right after its frame's present returned), and watches the window with
 * XDamage, timestamping each present's damage as it arrives. For each press (Down and Up in
 * turn, each after a random phase of a non-whole number of milliseconds) it takes the first
 * dump line whose player moved that way, and the damage that came just before that line: the
 * present that showed the move. Latency is from the press (after XSync) to that damage.
 * Then taps of a random 2-8 ms: how many moved the player, and whether by exactly one step.
 * It first gets into stage 1 itself (Z on the title, C on the prologue).
 * usage: trishot --dump - | input_latency WINDOW_ID_FILE PRESSES TAPS
 * build: cc -O2 -o input_latency input_latency.c -lX11 -lXtst -lXdamage -lXfixes -lm
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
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

static void sleep_ms(double ms) {
    struct timespec ts = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
    nanosleep(&ts, NULL);
}

static int player_y(const char *line, double *y) {
    const char *p = strstr(line, "\"player\":{");
    if (!p) return 0;
    p = strstr(p, "\"y\":");
    if (!p) return 0;
    *y = atof(p + 4);
    return 1;
}

static int scene(const char *line) {
    const char *p = strstr(line, "\"state\":");
    return p ? atoi(p + 8) : -1;
}

static Display *d;
static int damage_event;
static Damage damage;
/* Arrival times of the window's damage (presents), a ring. */
#define KEPT 4096
static double damages[KEPT];
static long ndamage;

static void drain_x(void) {
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == damage_event + XDamageNotify) {
            damages[ndamage++ % KEPT] = now_ms();
            XDamageSubtract(d, damage, None, None);
        }
    }
}

/* The newest damage at or before `t`; 0 when none. */
static double damage_before(double t) {
    for (long i = ndamage - 1; i >= 0 && i >= ndamage - KEPT; --i)
        if (damages[i % KEPT] <= t) return damages[i % KEPT];
    return 0;
}

static char buf[1 << 16];
static size_t used;

/* Waits up to `timeout` ms for one dump line (reading X meanwhile); 1 with its arrival time. */
static int next_line(char *line, size_t size, double *when, int timeout) {
    double until = now_ms() + timeout;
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
        drain_x();
        double left = until - now_ms();
        if (left < 0) left = 0;
        struct pollfd pfd[2] = {{0, POLLIN, 0}, {ConnectionNumber(d), POLLIN, 0}};
        int r = poll(pfd, 2, (int)left);
        if (r <= 0) {
            if (now_ms() >= until) return 0;
            continue;
        }
        if (pfd[1].revents) drain_x();
        if (pfd[0].revents) {
            ssize_t got = read(0, buf + used, sizeof buf - used);
            if (got <= 0) return -1;
            *when = now_ms();
            drain_x();
            used += (size_t)got;
        }
    }
}

static int cmp(const void *a, const void *b) {
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static double quantile(double *v, int n, double q) { return v[(int)(q * (n - 1) + 0.5)]; }

static char line[1 << 16];
static int last_scene = -1; /* of the newest dump line read */

/* Reads what has come, so `y` is the newest frame's; then waits `ms` more, reading. */
static int settle(double ms, double *y) {
    double until = now_ms() + ms, when, v;
    int r;
    while (now_ms() < until) {
        r = next_line(line, sizeof line, &when, 2);
        if (r < 0) return -1;
        if (r > 0) last_scene = scene(line);
        if (r > 0 && player_y(line, &v)) *y = v;
    }
    while ((r = next_line(line, sizeof line, &when, 0)) > 0) {
        last_scene = scene(line);
        if (player_y(line, &v)) *y = v;
    }
    return r < 0 ? -1 : 0;
}

static void key(KeyCode k, Bool down) {
    XTestFakeKeyEvent(d, k, down, CurrentTime);
    XSync(d, False);
}

/* Into stage 1 (again, after a game over): Z leaves the title, C the prologue; then a second
 * of play. */
static int into_stage1(double *y) {
    const int kTitle = 1, kStage1 = 2, kPrologue = 7;
    double playing = 0, when;
    while (playing == 0 || now_ms() - playing < 1000) {
        int r = next_line(line, sizeof line, &when, 20);
        if (r < 0) return -1;
        if (r == 0) continue;
        int state = scene(line);
        last_scene = state;
        if (state == kStage1) {
            if (playing == 0) playing = now_ms();
            continue;
        }
        playing = 0;
        if (state != kTitle && state != kPrologue) continue;
        KeyCode k = XKeysymToKeycode(d, state == kTitle ? XK_z : XK_c);
        key(k, True);
        settle(100, y);
        key(k, False);
    }
    return 0;
}

int main(int argc, char **argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s WINDOW_ID_FILE PRESSES TAPS\n", argv[0]);
        return 2;
    }
    int presses = atoi(argv[2]), taps = atoi(argv[3]);
    d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "cannot open display\n"); return 1; }
    int damage_error;
    if (!XDamageQueryExtension(d, &damage_event, &damage_error)) {
        fprintf(stderr, "no DAMAGE extension\n");
        return 1;
    }
    double when = 0, y = 0;
    Window win = 0;
    while (win == 0) {
        if (next_line(line, sizeof line, &when, 20) < 0) return 1;
        FILE *f = fopen(argv[1], "r");
        if (f) {
            unsigned long id = 0;
            if (fscanf(f, "%lu", &id) == 1) win = (Window)id;
            fclose(f);
        }
    }
    damage = XDamageCreate(d, win, XDamageReportNonEmpty);
    XSetInputFocus(d, win, RevertToParent, CurrentTime);
    XSync(d, False);
    if (into_stage1(&y) < 0) return 1;
    KeyCode keys[2] = {XKeysymToKeycode(d, XK_Down), XKeysymToKeycode(d, XK_Up)};
    double *ms = calloc((size_t)presses, sizeof *ms);
    double *agree = calloc((size_t)presses, sizeof *agree);
    int done = 0, misses = 0, next_frame = 0, unmatched = 0;
    int tapped = 0, tap_seen = 0, one_step = 0;
    double step = 0;
    srand48(1);
    while (done < presses && misses < presses) {
        /* A random phase, not a whole number of milliseconds. */
        if (settle(120 + drand48() * 200, &y) < 0) goto out;
        /* A game over ends stage 1: start another game. */
        if (last_scene != 2 && (into_stage1(&y) < 0 || settle(50, &y) < 0)) goto out;
        double lastY = y;
        int k = done % 2, r;
        key(keys[k], True);
        double pressed = now_ms();
        int count = 0, seen = 0;
        while (!seen && now_ms() - pressed < 500) {
            r = next_line(line, sizeof line, &when, 50);
            if (r < 0) goto out;
            if (r == 0 || !player_y(line, &y)) continue;
            ++count;
            if ((k == 0 && y > lastY) || (k == 1 && y < lastY)) {
                seen = 1;
                drain_x();
                double shown = damage_before(when);
                /* The damage of this present comes before its dump line, within a frame. */
                if (shown < pressed || when - shown > 16.0) {
                    ++unmatched;
                    shown = when;
                }
                agree[done] = when - shown;
                ms[done] = shown - pressed;
                if (count == 1) ++next_frame;
            }
        }
        key(keys[k], False);
        if (seen) ++done; else ++misses;
    }
    /* Taps: the player still, then a key down for 2-8 ms. */
    for (int t = 0; t < taps; ++t) {
        if (settle(150 + drand48() * 100, &y) < 0) goto out;
        if (last_scene != 2 && (into_stage1(&y) < 0 || settle(50, &y) < 0)) goto out;
        double before = y;
        int k = t % 2;
        key(keys[k], True);
        sleep_ms(2 + drand48() * 6);
        key(keys[k], False);
        ++tapped;
        /* Frames that moved the player in the next 150 ms, and how far. */
        int moves = 0;
        double last = before, until = now_ms() + 150, v;
        while (now_ms() < until) {
            int r = next_line(line, sizeof line, &when, 5);
            if (r < 0) goto out;
            if (r > 0 && player_y(line, &v)) {
                if (v != last) ++moves;
                last = v;
            }
        }
        y = last;
        if (moves > 0) ++tap_seen;
        if (moves == 1) {
            ++one_step;
            if (step == 0) step = last - before < 0 ? before - last : last - before;
        }
    }
out:
    if (done == 0) { fprintf(stderr, "no press was seen to move the player\n"); return 1; }
    qsort(ms, (size_t)done, sizeof *ms, cmp);
    qsort(agree, (size_t)done, sizeof *agree, cmp);
    printf("presses %d (not seen %d): press to present median %.1f ms, p90 %.1f, max %.1f, "
           "min %.1f; shown in the next frame %.0f %%\n",
           done, misses, quantile(ms, done, 0.5), quantile(ms, done, 0.9), ms[done - 1], ms[0],
           100.0 * next_frame / done);
    printf("damage to dump line: median %.2f ms, max %.2f; presses with no damage matched %d\n",
           quantile(agree, done, 0.5), agree[done - 1], unmatched);
    if (tapped > 0)
        printf("taps of 2-8 ms %d: seen %d (%.0f %%), exactly one step %d (step %.2f px)\n",
               tapped, tap_seen, 100.0 * tap_seen / tapped, one_step, step);
    return 0;
}
