// A record sink for tests: installs itself for its lifetime and keeps every change record the trees post, in order.
#pragma once

#include "model/pfactory.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace corvel::test
{
class RecordingSink : public CrecordSink
{
public:
    RecordingSink() { setRecordSink(this); }
    ~RecordingSink() override { setRecordSink(nullptr); }

    void postRecord(const sMSG& record) override
    {
        std::lock_guard<std::mutex> guard(lock);
        records.push_back(record);
    }

    std::vector<sMSG> take()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<sMSG> out;
        out.swap(records);
        return out;
    }

private:
    std::mutex lock;
    std::vector<sMSG> records;
};

inline sMSG makeRecord(char kind, uint8_t op, uint16_t id, void* ptr)
{
    sMSG r;
    r.kind = kind;
    r.op = op;
    r.id = id;
    r.ptr = ptr;
    return r;
}

// Records are compared as raw 16-byte blocks, as the queue compares them.
inline bool sameRecord(const sMSG& a, const sMSG& b)
{
    return std::memcmp(&a, &b, sizeof(sMSG)) == 0;
}
} // namespace corvel::test
