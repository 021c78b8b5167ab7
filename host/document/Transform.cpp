/*
 * Holds one matrix as a persistent part of an object and streams it as that part's whole state.
 */
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/ITransform.h"
#include "host/document/StreamGeometry.h"

namespace {

class Transform : public CPMPersist<ITransform> {
public:
    using InterfaceType = ITransform;
    using CPMPersist::CPMPersist;
    PMMatrix GetInnerToParentMatrix() const override { return fMatrix; }
    void SetInnerToParentMatrix(const PMMatrix& m) override {
        // Announced before the assignment: the undo image must hold the matrix as it was.
        PreDirty();
        fMatrix = m;
    }
    void ReadWrite(IPMStream* s, ImplementationID) override { XferMatrix(s, fMatrix); }

private:
    PMMatrix fMatrix;
};

HOST_IMPLEMENTATION(Transform, kTransformImpl);

}  // namespace
