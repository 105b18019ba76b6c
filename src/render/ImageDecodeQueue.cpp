#include "render/ImageDecodeQueue.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include <sched.h>

#include <SDL.h>

namespace {

int fixedWorkers = 0;

}  // namespace

ImageDecodeQueue::ImageDecodeQueue(std::vector<std::string> paths, int workers, size_t budgetBytes, bool pack)
    : paths_(std::move(paths)), budget_(budgetBytes), pack_(pack), images_(paths_.size()), ready_(paths_.size(), false)
{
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

void ImageDecodeQueue::Work()
{
    // SDL_image (the loader of pictures that are not PNG) reports through SDL's error text, which SDL keeps
    // per thread; a thread SDL did not start must hand that storage back itself.
    struct ReleaseSdlThreadState {
        ~ReleaseSdlThreadState() { SDL_TLSCleanup(); }
    } releaseSdlThreadState;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_ && nextToClaim_ < paths_.size()) {
        const size_t index = nextToClaim_++;
        lock.unlock();
        ImageFile file(paths_[index]);
        const size_t reserved = file.bytes();
        lock.lock();
        budgetChanged_.wait(lock, [&] { return stop_ || index == nextToTake_ || heldBytes_ + reserved <= budget_; });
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

DecodedImage ImageDecodeQueue::Take(size_t index)
{
    if (index >= paths_.size()) {
        DecodedImage none;
        none.error = "no picture " + std::to_string(index) + " in a list of " + std::to_string(paths_.size());
        return none;
    }
    if (threads_.empty()) {
        DecodedImage image = DecodeImage(paths_[index]);
        if (pack_)
            PackTexels(image);
        std::lock_guard<std::mutex> lock(mutex_);
        peakHeldBytes_ = std::max(peakHeldBytes_, image.bytes());
        nextToTake_ = index + 1;
        return image;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    readyChanged_.wait(lock, [&] { return ready_[index]; });
    DecodedImage image = std::move(images_[index]);
    heldBytes_ -= image.bytes();
    nextToTake_ = index + 1;
    lock.unlock();
    budgetChanged_.notify_all();
    return image;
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
