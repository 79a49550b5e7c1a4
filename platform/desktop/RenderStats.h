#pragma once
// What one drawn frame cost: every pass counts its draw calls here, so tests
// and the debug overlay can hold the renderer to its budget.
namespace engine {

struct RenderStats {
  int DrawCalls = 0;
  int MeshInstances = 0;  // opaque and transparent, mesh particles included
  int TransparentInstances = 0;
  long long MeshTriangles = 0;  // what the mesh instances cost the vertex stage
  int ShadowBlobs = 0;
  int Particles = 0;   // camera-facing ones
  int TextGlyphs = 0;  // world and UI
  int UIQuads = 0;
  double CpuMilliseconds = 0.0;  // collecting and issuing, without waiting for the GPU

  void Reset() { *this = RenderStats{}; }
};

}  // namespace engine
