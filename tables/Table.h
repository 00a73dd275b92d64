#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/runtime/Exceptions.h"
#include "tables/TableData.h"

namespace tables {

// A typed view of a decoded table whose class is T (a generated Table_X). It shares the decoded rows,
// so a view stays valid after the loader has forgotten the table.
//
//   tables::Table<ExcelToProtobuf::Table_Tips> tips = ...;
//   const ExcelToProtobuf::Tips* row = tips.Find(code);   // tolerant: null when absent
//   const ExcelToProtobuf::Tips& row = tips.Get(code);    // strict: throws platform::KeyNotFoundException
//   for (const ExcelToProtobuf::Tips& row : tips.Rows())  // the order stored in the asset
template <class T>
class Table {
    using DataMap = std::remove_cvref_t<decltype(std::declval<const T&>().data())>;

public:
    using Row = typename DataMap::mapped_type;
    using Key = typename DataMap::key_type;
    static constexpr bool kStringKeys = std::is_same_v<Key, std::string>;
    // How a key is passed in and read back.
    using KeyArg = std::conditional_t<kStringKeys, std::string_view, std::int32_t>;

    Table() = default;

    // Throws platform::InvalidCastException when `data` is not a decoded T with generated rows.
    explicit Table(std::shared_ptr<const TableData> data) : data_(std::move(data)) {
        if (data_ == nullptr || &data_->ContainerDescriptor() != T::descriptor() ||
            &data_->RowPrototype() != &Row::default_instance()) {
            throw platform::InvalidCastException(
                "Specified cast is not valid: " + (data_ ? data_->ContainerDescriptor().full_name() : std::string("none")) +
                " is not " + T::descriptor()->full_name() + ".");
        }
    }

    explicit operator bool() const { return data_ != nullptr; }
    const TableData& Data() const { return *data_; }
    const std::shared_ptr<const TableData>& Shared() const { return data_; }

    std::size_t Count() const { return data_->Count(); }
    bool Contains(KeyArg key) const { return data_->Find(key) != nullptr; }

    const Row* Find(KeyArg key) const { return static_cast<const Row*>(data_->Find(key)); }

    bool TryGet(KeyArg key, const Row*& row) const {
        row = Find(key);
        return row != nullptr;
    }

    const Row& Get(KeyArg key) const {
        const Row* row = Find(key);
        if (row == nullptr) {
            if constexpr (kStringKeys) {
                data_->ThrowMissingKey(key);
            } else {
                data_->ThrowMissingKey(std::to_string(key));
            }
        }
        return *row;
    }

    const Row& RowAt(std::size_t index) const { return static_cast<const Row&>(data_->RowAt(index)); }

    KeyArg KeyAt(std::size_t index) const {
        if constexpr (kStringKeys) {
            return data_->StringKeyAt(index);
        } else {
            return data_->IntKeyAt(index);
        }
    }

    // The rows in stored order.
    class RowIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row*;
        using reference = const Row&;

        RowIterator() = default;
        RowIterator(const TableData* data, std::size_t index) : data_(data), index_(index) {}
        reference operator*() const { return static_cast<const Row&>(data_->RowAt(index_)); }
        pointer operator->() const { return &**this; }
        RowIterator& operator++() {
            ++index_;
            return *this;
        }
        RowIterator operator++(int) {
            RowIterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const RowIterator& other) const { return index_ == other.index_; }

    private:
        const TableData* data_ = nullptr;
        std::size_t index_ = 0;
    };

    class RowRange {
    public:
        explicit RowRange(const TableData* data) : data_(data) {}
        RowIterator begin() const { return RowIterator(data_, 0); }
        RowIterator end() const { return RowIterator(data_, data_->Count()); }
        std::size_t size() const { return data_->Count(); }

    private:
        const TableData* data_;
    };

    RowRange Rows() const { return RowRange(data_.get()); }

    // Linear search in stored order: the first row for which `pred(row)` holds, or null.
    template <class Pred>
    const Row* FindFirst(Pred&& pred) const {
        for (const Row& row : Rows()) {
            if (pred(row)) return &row;
        }
        return nullptr;
    }

private:
    std::shared_ptr<const TableData> data_;
};

}  // namespace tables
