#pragma once

// Fixed tables of records handed out from a free stack (record 0 first, then 1, ...), and the
// circular doubly linked lists, closed by a sentinel record, that hold the records in use.

#include <array>
#include <cstddef>
#include <cstdint>

template <class Record, std::size_t capacity>
class RecordStack {
public:
    RecordStack() { reset(); }

    RecordStack(const RecordStack&) = delete;
    RecordStack& operator=(const RecordStack&) = delete;

    // Every record free, record 0 the next one taken.
    void reset()
    {
        for (std::size_t i = 0; i < capacity; ++i)
            free_[i] = &records_[capacity - 1 - i];
        freeCount_ = capacity;
    }

    // The next free record, or null when all are in use.
    Record* take() { return freeCount_ == 0 ? nullptr : free_[--freeCount_]; }
    void giveBack(Record* record) { free_[freeCount_++] = record; }
    std::size_t available() const { return freeCount_; }
    std::size_t inUse() const { return capacity - freeCount_; }
    std::uint32_t indexOf(const Record* record) const { return static_cast<std::uint32_t>(record - records_.data()); }

private:
    std::array<Record, capacity> records_{};
    std::array<Record*, capacity> free_{};
    std::size_t freeCount_ = capacity;
};

// List operations on records with `next` and `previous` pointers.
template <class Record>
void linkToItself(Record& sentinel)
{
    sentinel.next = &sentinel;
    sentinel.previous = &sentinel;
}

template <class Record>
void insertBefore(Record* record, Record* position)
{
    record->next = position;
    record->previous = position->previous;
    position->previous->next = record;
    position->previous = record;
}

template <class Record>
void unlink(Record* record)
{
    record->previous->next = record->next;
    record->next->previous = record->previous;
    record->next = record->previous = nullptr;
}
