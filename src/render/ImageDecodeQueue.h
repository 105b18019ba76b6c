#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/ImageDecode.h"

// Decodes a list of image files on worker threads while one consumer (the GL thread) takes the
// results in list order. Workers pick files in list order too, so the one the consumer waits for is
// always the oldest in work. Decoded pixels waiting to be taken are held to a byte budget; the file
// the consumer needs next is let through regardless, so a picture larger than the budget still loads.
class ImageDecodeQueue {
public:
    // No workers (or no thread could be started) decodes each file inside Take instead. With pack, each
    // picture is handed over in its smallest layout (PackTexels), and held so while it waits.
    ImageDecodeQueue(std::vector<std::string> paths, int workers, size_t budgetBytes, bool pack = false);
    // Stops the workers, abandoning the file each is decoding, and waits for them.
    ~ImageDecodeQueue();
    ImageDecodeQueue(const ImageDecodeQueue&) = delete;
    ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;

    const std::vector<std::string>& paths() const { return paths_; }
    int workers() const { return static_cast<int>(threads_.size()); }
    bool packs() const { return pack_; }

    // Waits for file index and hands its picture over. Call with 0, 1, 2, ... in turn.
    DecodedImage Take(size_t index);

    // Most decoded bytes held at once so far by the workers (reserved for decoding or waiting to be
    // taken); the picture the consumer is uploading is not counted.
    size_t peakHeldBytes() const;

private:
    void Work();

    const std::vector<std::string> paths_;
    const size_t budget_;
    const bool pack_;
    std::vector<DecodedImage> images_;
    std::vector<bool> ready_;
    size_t nextToClaim_ = 0;
    size_t nextToTake_ = 0;
    size_t heldBytes_ = 0;  // reserved by workers or decoded and waiting
    size_t peakHeldBytes_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable readyChanged_;
    std::condition_variable budgetChanged_;
    std::vector<std::thread> threads_;
};

// Workers for picture decoding on this machine: one fewer than the cores this process may run on,
// so the GL thread keeps one, but at least 2 and at most 8 (or the count set below).
int ImageDecodeWorkers();
// Benchmarks measure other counts; 0 returns to the machine's own.
void SetImageDecodeWorkers(int count);
