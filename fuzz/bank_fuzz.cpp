// Bank files with their sample data. The input is the bank text, then a zero byte, then the bytes of
// "sample.wav" beside it (no zero byte: no sample file). The bank is loaded with its samples, every
// event it defines is started, its parameters set, a little of the mix rendered, and the bank unloaded.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "audio/studio/Studio.h"
#include "audio/studio/StudioInternal.h"

namespace {

Studio::System AudioSystem;

// Every event path the loaded bank defines, read from its records: the bank's own string list is
// content and need not name them.
std::vector<std::string> EventPaths(const Studio::Bank& bank)
{
    std::vector<std::string> paths;
    Studio::Detail::BankRecord* record = Studio::Detail::Objects().banks.find(bank.id);
    if (!record)
        return paths;
    for (Studio::HandleId id : record->events)
        if (const Studio::Detail::EventRecord* event = Studio::Detail::Objects().events.find(id))
            paths.push_back(event->path);
    return paths;
}

void Exercise(const Studio::Bank& bank)
{
    bank.loadSampleData();
    int strings = 0;
    bank.getStringCount(&strings);
    for (int i = 0; i < strings; ++i) {
        char path[50];  // the game's editor panel reads the strings through a buffer of this size
        int retrieved = 0;
        bank.getStringInfo(i, path, sizeof path, &retrieved);
    }
    std::vector<Studio::EventInstance> instances;
    for (const std::string& path : EventPaths(bank)) {
        Studio::EventDescription description;
        if (AudioSystem.getEvent(path.c_str(), &description) != Studio::ResultCode::Ok)
            continue;
        Studio::EventInstance instance;
        if (description.createInstance(&instance) != Studio::ResultCode::Ok)
            continue;
        int parameters = 0;
        instance.getParameterCount(&parameters);
        for (int p = 0; p < parameters; ++p) {
            Studio::ParameterInstance parameter;
            Studio::ParameterDescription info;
            if (instance.getParameterByIndex(p, &parameter) == Studio::ResultCode::Ok &&
                parameter.getDescription(&info) == Studio::ResultCode::Ok && info.name) {
                instance.setParameterValue(info.name, info.maximum);
            }
        }
        instance.start();
        instances.push_back(instance);
    }
    float mix[2 * 256];
    AudioSystem.update();
    AudioSystem.renderLoopback(mix, 256);
    AudioSystem.update();
    for (const Studio::EventInstance& instance : instances) {
        instance.stop(Studio::StopMode::Immediate);
        instance.release();
    }
    AudioSystem.update();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Studio::System::create(&AudioSystem);
    Studio::OutputOptions output;
    output.loopback = true;
    // Samples of a few hundred frames are held whole, longer ones stream: both ways meet the inputs.
    output.streamAboveBytes = 1024;
    if (AudioSystem.initialize(64, 0, 0, &output) != Studio::ResultCode::Ok)
        FuzzSupport::Fail("no loopback audio output", "OpenAL Soft's loopback device is needed");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace FuzzSupport;
    const std::uint8_t* split = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t bankSize = split ? static_cast<std::size_t>(split - data) : size;
    const std::string samplePath = (ScratchFolder() / "sample.wav").string();
    if (split)
        WriteScratch("sample.wav", split + 1, size - bankSize - 1);
    else
        std::filesystem::remove(samplePath);
    const std::string bankPath = WriteScratch("fuzz.bank", data, bankSize);

    Studio::Bank bank;
    AudioSystem.loadBankFile(bankPath.c_str(), 0, &bank);
    if (bank.isValid()) {
        Exercise(bank);
        if (bank.unload() != Studio::ResultCode::Ok)
            Fail("a loaded bank does not unload", bankPath);
    }
    return 0;
}
