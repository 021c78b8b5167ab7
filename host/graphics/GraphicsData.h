#pragma once
// What the host hands an adornment to draw with: the port of the drawing in
// progress (null when it draws to none).
class IGraphicsPort;

class GraphicsData {
public:
    explicit GraphicsData(IGraphicsPort* port = nullptr) : fPort(port) {}
    // No reference is added.
    IGraphicsPort* GetGraphicsPort() const { return fPort; }

private:
    IGraphicsPort* fPort;
};
