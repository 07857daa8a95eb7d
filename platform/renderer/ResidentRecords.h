#pragma once

#include "BitmapHost.h"
#include "InstanceQueue.h"
#include "driver/MeshPrimitive.h"

#if defined(TESK_DRIVER_1_281)

#include <cstdint>
#include <memory>
#include <unordered_map>

// Copies in buffer objects of the engine-side records that keep their arrays (those with a
// revision), made on a record's first draw and drawn again while its arrays, their counts
// and its revision stay as they are. Copies not drawn for a while are let go.
class ResidentRecords
{
public:
    class Copy final : public ResidentGeometry
    {
    public:
        explicit Copy(std::shared_ptr<const BitmapHost> host) : host_(std::move(host)) {}
        ~Copy();
        unsigned VertexArray() override;
        unsigned CurrentVertexArray() const override
        {
            return context_ && context_ == host_->Context() ? vertexArray_ : 0;
        }
        // Whether every index names a vertex.
        bool IndicesValid() const { return indicesValid_; }

    private:
        friend class ResidentRecords;
        // Whether the copy still shows the record.
        bool Shows(const MeshPrimitive& record) const;
        // Takes over the record's arrays as they are now.
        void Take(const MeshPrimitive& record);
        void DeleteObjects();

        std::shared_ptr<const BitmapHost> host_;
        const MeshVertex* vertices_ = nullptr;
        const uint16_t* indices_ = nullptr;
        int32_t vertexCount_ = 0;
        int32_t indexCount_ = 0;
        uint32_t revision_ = 0;
        bool indicesValid_ = true;
        unsigned vertexBuffer_ = 0;
        unsigned indexBuffer_ = 0;
        unsigned vertexArray_ = 0;
        unsigned context_ = 0; // the context the objects above were made on
        uint32_t drawnInFrame_ = 0;
    };

    explicit ResidentRecords(std::shared_ptr<const BitmapHost> host) : host_(std::move(host)) {}

    // The copy of a record with a revision, up to date, on the current context; null
    // without a context.
    Copy* For(const MeshPrimitive& record, uint32_t frame);
    // Lets go of copies not drawn since some frames before this one.
    void Trim(uint32_t frame);
    // Lets go of every copy.
    void Clear() { copies_.clear(); }
    size_t Count() const { return copies_.size(); }

private:
    std::shared_ptr<const BitmapHost> host_;
    std::unordered_map<const MeshPrimitive*, std::unique_ptr<Copy>> copies_;
};

#endif
