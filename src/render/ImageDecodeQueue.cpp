#include "render/ImageDecodeQueue.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sched.h>

#include <SDL.h>

namespace {

int fixedWorkers = 0;

}  // namespace

ImageDecodeQueue::ImageDecodeQueue(std::vector<std::string> paths, int workers, size_t budgetBytes, bool pack)
    : paths_(std::move(paths)), budget_(budgetBytes), pack_(pack), images_(paths_.size()), ready_(paths_.size(), false),
      claimed_(paths_.size(), false), taken_(paths_.size(), false), order_(paths_.size())
{
    // Smaller files first: the most pictures are ready soonest, whichever a frame asks for, and the
    // largest sheets, which only the levels draw, come last.
    std::vector<std::uintmax_t> sizes(paths_.size(), 0);
    for (size_t i = 0; i < paths_.size(); ++i) {
        std::error_code error;
        const std::uintmax_t size = paths_[i].empty() ? 0 : std::filesystem::file_size(paths_[i], error);
        sizes[i] = error ? 0 : size;
        order_[i] = i;
    }
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return sizes[a] < sizes[b]; });
    const int wanted = std::min(workers, static_cast<int>(paths_.size()));
    for (int i = 0; i < wanted; ++i) {
        try {
            threads_.emplace_back(&ImageDecodeQueue::Work, this);
        } catch (const std::system_error&) {
            // Whatever threads did start share the list; with none, Take decodes on its own.
            break;
        }
    }
}

ImageDecodeQueue::~ImageDecodeQueue()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    budgetChanged_.notify_all();
    readyChanged_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

bool ImageDecodeQueue::Claim(size_t& index)
{
    while (!priority_.empty()) {
        index = priority_.front();
        priority_.erase(priority_.begin());
        if (!claimed_[index]) {
            claimed_[index] = true;
            return true;
        }
    }
    while (nextInOrder_ < order_.size() && claimed_[order_[nextInOrder_]])
        ++nextInOrder_;
    if (nextInOrder_ >= order_.size())
        return false;
    index = order_[nextInOrder_++];
    claimed_[index] = true;
    return true;
}

void ImageDecodeQueue::Work()
{
    // SDL_image (the loader of pictures that are not PNG) reports through SDL's error text, which SDL keeps
    // per thread; a thread SDL did not start must hand that storage back itself.
    struct ReleaseSdlThreadState {
        ~ReleaseSdlThreadState() { SDL_TLSCleanup(); }
    } releaseSdlThreadState;
    std::unique_lock<std::mutex> lock(mutex_);
    size_t index = 0;
    while (!stop_ && Claim(index)) {
        lock.unlock();
        ImageFile file(paths_[index]);
        const size_t reserved = file.bytes();
        lock.lock();
        // With nothing held any one picture may go, so a list whose pictures are all larger than the
        // budget still moves while the consumer takes whatever is ready.
        budgetChanged_.wait(lock, [&] {
            return stop_ || index == firstUntaken_ || index == wanted_ || heldBytes_ == 0 ||
                   heldBytes_ + reserved <= budget_;
        });
        if (stop_)
            break;
        heldBytes_ += reserved;
        peakHeldBytes_ = std::max(peakHeldBytes_, heldBytes_);
        lock.unlock();

        DecodedImage image = file.Decode(&stop_);
        if (pack_)
            PackTexels(image);

        lock.lock();
        // A failed picture holds nothing; a format whose size the header did not give holds what it took.
        heldBytes_ = heldBytes_ - reserved + image.bytes();
        peakHeldBytes_ = std::max(peakHeldBytes_, heldBytes_);
        images_[index] = std::move(image);
        ready_[index] = true;
        readyChanged_.notify_all();
    }
}

void ImageDecodeQueue::MarkTaken(size_t index)
{
    taken_[index] = true;
    while (firstUntaken_ < paths_.size() && taken_[firstUntaken_])
        ++firstUntaken_;
}

DecodedImage ImageDecodeQueue::Hand(size_t index)
{
    DecodedImage image = std::move(images_[index]);
    heldBytes_ -= image.bytes();
    MarkTaken(index);
    return image;
}

DecodedImage ImageDecodeQueue::Take(size_t index)
{
    if (index >= paths_.size()) {
        DecodedImage none;
        none.error = "no picture " + std::to_string(index) + " in a list of " + std::to_string(paths_.size());
        return none;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (taken_[index]) {
        DecodedImage none;
        none.error = paths_[index] + ": already handed over";
        return none;
    }
    if (!claimed_[index]) {
        claimed_[index] = true;
        lock.unlock();
        DecodedImage image = DecodeImage(paths_[index]);
        if (pack_)
            PackTexels(image);
        lock.lock();
        peakHeldBytes_ = std::max(peakHeldBytes_, heldBytes_ + image.bytes());
        MarkTaken(index);
        lock.unlock();
        budgetChanged_.notify_all();
        return image;
    }
    wanted_ = index;
    budgetChanged_.notify_all();
    readyChanged_.wait(lock, [&] { return ready_[index]; });
    wanted_ = SIZE_MAX;
    DecodedImage image = Hand(index);
    lock.unlock();
    budgetChanged_.notify_all();
    return image;
}

bool ImageDecodeQueue::TakeAnyReady(size_t& index, DecodedImage& image)
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (size_t i = firstUntaken_; i < paths_.size(); ++i)
        if (ready_[i] && !taken_[i]) {
            index = i;
            image = Hand(i);
            lock.unlock();
            budgetChanged_.notify_all();
            return true;
        }
    return false;
}

void ImageDecodeQueue::SetBudget(size_t budgetBytes)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        budget_ = budgetBytes;
    }
    budgetChanged_.notify_all();
}

void ImageDecodeQueue::BeginLargestFirst()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::reverse(order_.begin() + static_cast<std::ptrdiff_t>(nextInOrder_), order_.end());
}

void ImageDecodeQueue::Prioritise(const std::vector<size_t>& indices)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t index : indices)
        if (index < paths_.size() && !claimed_[index])
            priority_.push_back(index);
}

size_t ImageDecodeQueue::peakHeldBytes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return peakHeldBytes_;
}

void SetImageDecodeWorkers(int count) { fixedWorkers = count > 0 ? count : 0; }

int ImageDecodeWorkers()
{
    if (fixedWorkers > 0)
        return fixedWorkers;
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    // A container or taskset may give this process fewer cores than the machine has.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        cores = cores > 0 ? std::min(cores, CPU_COUNT(&allowed)) : CPU_COUNT(&allowed);
    return std::clamp(cores - 1, 2, 8);
}
