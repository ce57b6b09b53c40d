/* window_sampler: launches a windowed program on the X display of $DISPLAY and
 * measures it from outside, the way a player sees it:
 *   - launch to its window's first map, to the first picture put into it (an
 *     X DAMAGE event) and to the first picture with more than one colour (a
 *     drawn frame, not a clear);
 *   - once the window is up (plus an optional hook, e.g. key presses, and a
 *     settling time): for SECONDS, the frames it presents (DAMAGE events on the
 *     window, one per burst), their intervals, the process's CPU (every thread,
 *     from /proc) and its resident memory; the peak RSS (VmHWM) at the end.
 * Then it stops the program (TERM, KILL after 3 s) and prints "key value"
 * lines on stdout. The program's own stdout goes to stderr.
 *
 * usage: window_sampler [-n SECONDS] [-w SETTLE] [-t TIMEOUT] [-l LONG_MS]
 *                       [-a HOOK] TITLE -- COMMAND [ARGS...]
 *   TITLE    part of the window's title (WM_NAME or _NET_WM_NAME)
 *   -n       sampling time, default 20 s
 *   -w       settling time after the window maps and the hook ends, default 2 s
 *   -t       longest wait for the window, default 30 s
 *   -l       an interval longer than this counts as long, default 34 ms
 *   -a HOOK  shell command run once the window is up, with WID (the window, in
 *            hex) and APP_PID in its environment; the sampler keeps listening
 *            to the display while it runs
 * build: cc -O2 -o window_sampler window_sampler.c -lX11 -lXdamage -lXfixes
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static Atom net_wm_name, utf8_string;

static int title_matches(Display* d, Window w, const char* title) {
    char* name = NULL;
    int found = 0;
    if (XFetchName(d, w, &name) && name) {
        found = strstr(name, title) != NULL;
        XFree(name);
        if (found) return 1;
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    if (XGetWindowProperty(d, w, net_wm_name, 0, 1024, False, utf8_string, &type, &format, &count,
                           &after, &value) == Success &&
        value) {
        found = strstr((const char*)value, title) != NULL;
        XFree(value);
    }
    return found;
}

static int viewable(Display* d, Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

/* More than one colour in the window (every second pixel of every second row). */
static int has_content(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
    XImage* im = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!im) return 0;
    const unsigned long first = XGetPixel(im, 0, 0);
    int differs = 0;
    for (int y = 0; y < a.height && !differs; y += 2)
        for (int x = 0; x < a.width && !differs; x += 2) differs = XGetPixel(im, x, y) != first;
    XDestroyImage(im);
    return differs;
}

/* A window may go away between an event and our request about it. */
static int ignore_x_error(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

/* utime + stime of every thread, in clock ticks; -1 once the process is gone. */
static long long cpu_ticks(pid_t pid) {
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char* p = strrchr(buf, ')'); /* the command name may hold spaces */
    if (!p) return -1;
    unsigned long long utime = 0, stime = 0;
    /* after ") ": state(3) ... utime is field 14, stime 15 */
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    return (long long)(utime + stime);
}

/* A "VmXXX:" figure of /proc/PID/status in kB; 0 when unknown. */
static long status_kb(pid_t pid, const char* key) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return 0;
    long kb = 0;
    const size_t len = strlen(key);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, key, len) == 0) kb = atol(line + len);
    fclose(f);
    return kb;
}

static int by_value(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

enum phase { WAITING_FOR_WINDOW, SETTLING_WINDOW, RUNNING_HOOK, SETTLING, SAMPLING, DONE };

int main(int argc, char** argv) {
    double seconds = 20, settle = 2, timeout = 30, long_ms = 34;
    const char* hook = NULL;
    int opt;
    while ((opt = getopt(argc, argv, "+n:w:t:l:a:")) != -1) {
        switch (opt) {
            case 'n':
                seconds = atof(optarg);
                break;
            case 'w':
                settle = atof(optarg);
                break;
            case 't':
                timeout = atof(optarg);
                break;
            case 'l':
                long_ms = atof(optarg);
                break;
            case 'a':
                hook = optarg;
                break;
            default:
                return 2;
        }
    }
    if (argc - optind < 3 || strcmp(argv[optind + 1], "--") != 0) {
        fprintf(stderr, "usage: %s [-n S] [-w S] [-t S] [-l MS] [-a HOOK] TITLE -- COMMAND...\n",
                argv[0]);
        return 2;
    }
    const char* title = argv[optind];
    char** command = argv + optind + 2;

    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "window_sampler: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    int damage_event, damage_error;
    if (!XDamageQueryExtension(d, &damage_event, &damage_error)) {
        fprintf(stderr, "window_sampler: the X server has no DAMAGE extension\n");
        return 1;
    }
    net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
    utf8_string = XInternAtom(d, "UTF8_STRING", False);
    Window root = DefaultRootWindow(d);
    /* Listening before the launch: the first map cannot be missed. */
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const int fd = ConnectionNumber(d);
    const double launched = now_ms();
    pid_t app = fork();
    if (app == 0) {
        close(fd);
        dup2(2, 1);
        execvp(command[0], command);
        perror(command[0]);
        _exit(127);
    }
    if (app < 0) {
        perror("fork");
        return 1;
    }

    Window target = 0;
    Damage damage = 0;
    int maps = 0, content_seen = 0, app_status = -1;
    double first_map = -1, first_damage = -1, first_content = -1;
    enum phase phase = WAITING_FOR_WINDOW;
    double phase_start = launched, sample_start = 0, sample_end = 0;
    long long ticks_start = 0, ticks_end = 0;
    long rss_sum = 0, rss_peak = 0;
    int rss_samples = 0;
    double next_rss = 0;
    pid_t hook_pid = 0;
    size_t frames = 0, frames_cap = 4096;
    double* frame_at = malloc(frames_cap * sizeof *frame_at);
    struct rusage usage;
    memset(&usage, 0, sizeof usage);

    while (phase != DONE) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            const double t = now_ms();
            if (ev.type == damage_event + XDamageNotify) {
                const XDamageNotifyEvent* de = (const XDamageNotifyEvent*)&ev;
                if (de->damage != damage) continue;
                XDamageSubtract(d, damage, None, None);
                if (first_damage < 0) first_damage = t;
                if (!content_seen && has_content(d, target)) {
                    content_seen = 1;
                    first_content = t;
                }
                if (phase == SAMPLING) {
                    if (frames == frames_cap)
                        frame_at = realloc(frame_at, (frames_cap *= 2) * sizeof *frame_at);
                    frame_at[frames++] = t;
                }
            } else if (ev.type == MapNotify && !target) {
                /* SDL re-creates its window once when it attaches a GL renderer: follow the newest.
                 */
                if (title_matches(d, ev.xmap.window, title)) target = ev.xmap.window;
            } else if (ev.type == PropertyNotify && !target) {
                if ((ev.xproperty.atom == XA_WM_NAME || ev.xproperty.atom == net_wm_name) &&
                    viewable(d, ev.xproperty.window) &&
                    title_matches(d, ev.xproperty.window, title))
                    target = ev.xproperty.window;
            } else if (ev.type == CreateNotify) {
                XSelectInput(d, ev.xcreatewindow.window, PropertyChangeMask | StructureNotifyMask);
            } else if ((ev.type == UnmapNotify && ev.xunmap.window == target) ||
                       (ev.type == DestroyNotify && ev.xdestroywindow.window == target)) {
                if (target && ev.type == UnmapNotify) XDamageDestroy(d, damage);
                target = 0;
                damage = 0;
            }
            if (target && !damage) {
                damage = XDamageCreate(d, target, XDamageReportNonEmpty);
                ++maps;
                if (first_map < 0) first_map = t;
                if (phase == WAITING_FOR_WINDOW) {
                    phase = SETTLING_WINDOW;
                    phase_start = t;
                }
            }
        }
        XFlush(d);

        const double t = now_ms();
        if (app_status < 0) {
            int status;
            if (wait4(app, &status, WNOHANG, &usage) == app) {
                app_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                if (phase == SAMPLING) {
                    sample_end = t;
                    ticks_end = -1; /* gone: its CPU is unknown past here */
                }
                fprintf(stderr, "window_sampler: the program ended early (%d)\n", app_status);
                phase = DONE;
                break;
            }
        }
        if (hook_pid > 0 && waitpid(hook_pid, NULL, WNOHANG) == hook_pid) hook_pid = 0;
        switch (phase) {
            case WAITING_FOR_WINDOW:
                if (t - launched > timeout * 1000) {
                    fprintf(stderr, "window_sampler: no window titled \"%s\" within %g s\n", title,
                            timeout);
                    phase = DONE;
                }
                break;
            case SETTLING_WINDOW: /* give SDL a moment to replace its first window */
                if (t - phase_start >= 500 && target) {
                    if (hook) {
                        char wid[32], pid[32];
                        snprintf(wid, sizeof wid, "0x%lx", (unsigned long)target);
                        snprintf(pid, sizeof pid, "%d", (int)app);
                        hook_pid = fork();
                        if (hook_pid == 0) {
                            close(fd);
                            setenv("WID", wid, 1);
                            setenv("APP_PID", pid, 1);
                            dup2(2, 1);
                            execl("/bin/sh", "sh", "-c", hook, (char*)NULL);
                            _exit(127);
                        }
                    }
                    phase = RUNNING_HOOK;
                }
                break;
            case RUNNING_HOOK:
                if (hook_pid <= 0) {
                    phase = SETTLING;
                    phase_start = t;
                }
                break;
            case SETTLING:
                if (t - phase_start >= settle * 1000) {
                    phase = SAMPLING;
                    sample_start = t;
                    next_rss = t;
                    ticks_start = cpu_ticks(app);
                }
                break;
            case SAMPLING:
                if (t >= next_rss) {
                    const long kb = status_kb(app, "VmRSS:");
                    rss_sum += kb;
                    ++rss_samples;
                    next_rss += 500;
                }
                if (t - sample_start >= seconds * 1000) {
                    sample_end = t;
                    ticks_end = cpu_ticks(app);
                    rss_peak = status_kb(app, "VmHWM:");
                    phase = DONE;
                }
                break;
            case DONE:
                break;
        }
        if (phase == DONE) break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {0, 5000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }

    /* Stop the program we started, and only it (and the hook, if still running). */
    if (hook_pid > 0) {
        kill(hook_pid, SIGTERM);
        waitpid(hook_pid, NULL, 0);
    }
    if (app_status < 0) {
        kill(app, SIGTERM);
        int status = 0;
        for (int i = 0; i < 300; ++i) {
            if (wait4(app, &status, WNOHANG, &usage) == app) break;
            if (i == 299) {
                kill(app, SIGKILL);
                wait4(app, &status, 0, &usage);
            }
            usleep(10000);
        }
        app_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    XCloseDisplay(d);

    printf("window %s\n", first_map >= 0 ? "found" : "not-found");
    if (first_map >= 0) printf("startup_ms %.1f\n", first_map - launched);
    if (first_damage >= 0) printf("first_frame_ms %.1f\n", first_damage - launched);
    if (first_content >= 0) printf("first_content_ms %.1f\n", first_content - launched);
    printf("window_maps %d\n", maps);
    if (sample_end > sample_start) {
        const double span = sample_end - sample_start;
        const long hz = sysconf(_SC_CLK_TCK);
        printf("sampled_s %.2f\n", span / 1000);
        if (ticks_start >= 0 && ticks_end >= ticks_start)
            printf("cpu_pct_mean %.1f\n",
                   (double)(ticks_end - ticks_start) / hz / (span / 1000) * 100);
        if (rss_samples) printf("rss_kb_mean %ld\n", rss_sum / rss_samples);
        if (rss_peak) printf("rss_kb_peak %ld\n", rss_peak);
        printf("fps_mean %.1f\n", frames / (span / 1000));
        if (frames >= 2) {
            const size_t n = frames - 1;
            double* gap = malloc(n * sizeof *gap);
            size_t longer = 0;
            for (size_t i = 0; i < n; ++i) {
                gap[i] = frame_at[i + 1] - frame_at[i];
                longer += gap[i] > long_ms;
            }
            qsort(gap, n, sizeof *gap, by_value);
            size_t p95 = (size_t)(n * 0.95);
            if (p95 >= n) p95 = n - 1;
            printf("frame_ms_median %.2f\nframe_ms_p95 %.2f\nframe_ms_max %.2f\n", gap[(n - 1) / 2],
                   gap[p95], gap[n - 1]);
            printf("frames_over_%gms %zu\n", long_ms, longer);
            free(gap);
        }
    }
    printf("rss_kb_maxrss_exit %ld\n", usage.ru_maxrss);
    printf("exit_status %d\n", app_status);
    free(frame_at);
    return first_map >= 0 ? 0 : 1;
}
