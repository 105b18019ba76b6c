#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/ImageDecode.h"

// Decodes a list of image files on worker threads while one consumer (the GL thread) takes the
// results, each once, in any order. Workers pick the smaller files first, after any the consumer has
// put first (Prioritise). Decoded pixels waiting to be taken are held to a byte budget; the first file not
// yet taken, the file the consumer waits for and any file while nothing is held are let through
// regardless, so a picture larger than the budget still loads, in whatever order the consumer takes them.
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

    // Waits for file index and hands its picture over; a file no worker has begun is decoded here, at
    // once. A second Take of one index gives an image with an error.
    DecodedImage Take(size_t index);
    // Hands over the decoded picture of the lowest index that is ready and not yet taken, without
    // waiting; false when there is none.
    bool TakeAnyReady(size_t& index, DecodedImage& image);
    // A new byte budget for what the workers hold from now on.
    void SetBudget(size_t budgetBytes);
    // The files not yet begun are taken largest first from now on: what waits for its upload at the
    // end of the list is then small.
    void BeginLargestFirst();
    // The files workers begin next, ahead of the list's order (those already begun are left as they are).
    void Prioritise(const std::vector<size_t>& indices);

    // Most decoded bytes held at once so far by the workers (reserved for decoding or waiting to be
    // taken); the picture the consumer is uploading is not counted.
    size_t peakHeldBytes() const;

private:
    void Work();
    // These three are called under the lock. The next file for a worker, claimed; false when every
    // file is claimed.
    bool Claim(size_t& index);
    void MarkTaken(size_t index);
    // Hands over a ready picture.
    DecodedImage Hand(size_t index);

    const std::vector<std::string> paths_;
    size_t budget_;
    const bool pack_;
    std::vector<DecodedImage> images_;
    std::vector<bool> ready_;
    std::vector<bool> claimed_;
    std::vector<bool> taken_;
    std::vector<size_t> priority_;
    std::vector<size_t> order_;  // the files by size on disk, smallest first
    size_t nextInOrder_ = 0;     // no file of order_ before it is unclaimed
    size_t firstUntaken_ = 0;    // no file before it is still to be taken
    size_t wanted_ = SIZE_MAX;   // the file Take waits for
    size_t heldBytes_ = 0;       // reserved by workers or decoded and waiting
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
