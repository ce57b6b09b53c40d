/*
 * Holds a requested black clear back while opaque full-height draws cover the target column by
 * column, then blacks only what they left. Request arms the clear and empties the coverage,
 * BeforeDraw either records a draw's columns or forces the clear, and Flush paints the gaps. Each
 * draw has to be announced before it is made, because a later flush would paint over it.
 */
#include "kit/sdl/video/deferred_clear.h"

#include <algorithm>

void ColumnCoverage::Add(int left, int right) {
    left = std::max(left, 0);
    right = std::min(right, width_);
    if (left >= right) return;
    std::vector<std::pair<int, int>> merged;
    for (const auto& run : covered_) {
        // Strict comparisons merge runs that merely touch: [0, 100) plus [100, 200) becomes [0,
        // 200), which lets Complete look for a single run.
        if (run.second < left || run.first > right) {
            merged.push_back(run);
        } else {
            left = std::min(left, run.first);
            right = std::max(right, run.second);
        }
    }
    merged.emplace_back(left, right);
    std::sort(merged.begin(), merged.end());
    covered_ = std::move(merged);
}

bool ColumnCoverage::Complete() const {
    return covered_.size() == 1 && covered_[0].first <= 0 && covered_[0].second >= width_;
}

std::vector<std::pair<int, int>> ColumnCoverage::Gaps() const {
    std::vector<std::pair<int, int>> gaps;
    int x = 0;
    for (const auto& run : covered_) {
        if (run.first > x) gaps.emplace_back(x, run.first);
        x = std::max(x, run.second);
    }
    if (x < width_) gaps.emplace_back(x, width_);
    return gaps;
}

void DeferredClear::Request() {
    pending_ = true;
    coverage_.Reset();
}

void DeferredClear::BeforeDraw(const SDL_Rect& dest, bool opaque) {
    if (!pending_) return;
    if (opaque && dest.y <= 0 && dest.y + dest.h >= height_) {
        coverage_.Add(dest.x, dest.x + dest.w);
        if (coverage_.Complete()) pending_ = false;
        return;
    }
    // A partial or see-through draw may leave the old frame showing, so the black has to land
    // first.
    Flush();
}

void DeferredClear::Flush() {
    if (!pending_) return;
    pending_ = false;
    const auto gaps = coverage_.Gaps();
    if (gaps.empty()) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (gaps.size() == 1 && gaps[0].first == 0 && gaps[0].second == coverage_.Width()) {
        SDL_RenderClear(renderer_);  // nothing covered: the plain clear
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const auto& [left, right] : gaps) {
        const SDL_Rect column{left, 0, right - left, height_};
        SDL_RenderFillRect(renderer_, &column);
    }
}
