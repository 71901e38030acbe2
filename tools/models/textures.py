"""Writes the site's tiling textures into assets/textures/ from seeded noise (python3 with numpy):
asphalt, the road with its edge lines, gravel, dirt, grass, concrete, painted metal and wood planks,
and normal maps (suffix _n, tangent space, glTF convention) for the ones whose relief shows.
Every picture tiles: the noise is made periodic over the picture."""

import os
import struct
import zlib

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "textures")
N = 256


def png(name, rgb):
    """Writes an 8-bit RGB PNG."""
    a = np.clip(rgb * 255 + 0.5, 0, 255).astype(np.uint8)
    h, w, _ = a.shape
    raw = b"".join(b"\x00" + a[y].tobytes() for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(data)
    print("wrote", name, len(data), "bytes")


def noise(rng, scale, n=N):
    """Periodic smooth noise 0..1: white noise low-passed in frequency space (features of `scale` px)."""
    f = np.fft.fft2(rng.standard_normal((n, n)))
    k = np.fft.fftfreq(n)[:, None] ** 2 + np.fft.fftfreq(n)[None, :] ** 2
    f *= np.exp(-k * (scale ** 2) * 8.0)
    v = np.real(np.fft.ifft2(f))
    v -= v.min()
    return v / max(v.max(), 1e-9)


def fbm(rng, scales, weights):
    v = sum(w * noise(rng, s) for s, w in zip(scales, weights))
    return v / sum(weights)


def normal_map(height, strength):
    """Tangent-space normals from a periodic height field (x right, y up the picture)."""
    dx = (np.roll(height, -1, 1) - np.roll(height, 1, 1)) * 0.5 * strength
    dy = (np.roll(height, 1, 0) - np.roll(height, -1, 0)) * 0.5 * strength
    n = np.stack([-dx, -dy, np.ones_like(height)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    return n * 0.5 + 0.5


def tint(v, dark, light):
    return np.asarray(dark)[None, None, :] * (1 - v[..., None]) + np.asarray(light)[None, None, :] * v[..., None]


def main():
    rng = np.random.default_rng(17)
    # Asphalt: fine grain with lighter stones and darker patches.
    grain = fbm(rng, [0.6, 2, 10, 40], [0.5, 0.3, 0.25, 0.35])
    stones = (noise(rng, 0.7) > 0.8) * 0.25
    asphalt_h = grain * 0.7 + stones
    png("asphalt", tint(np.clip(asphalt_h, 0, 1), (0.13, 0.13, 0.14), (0.36, 0.36, 0.37)))
    png("asphalt_n", normal_map(asphalt_h, 6.0))
    # The road: asphalt with a solid edge line near each side (the picture spans the road's width).
    road = tint(np.clip(asphalt_h, 0, 1), (0.13, 0.13, 0.14), (0.34, 0.34, 0.35))
    xs = np.arange(N)
    worn = 0.75 + 0.25 * noise(rng, 3)
    for c in (int(N * 0.05), int(N * 0.95)):
        mask = (np.abs(xs - c) <= 3)[None, :] * worn
        road = road * (1 - mask[..., None]) + np.asarray((0.92, 0.9, 0.82))[None, None, :] * mask[..., None]
    png("road", road)
    # Gravel: round stones of mixed greys.
    cells = noise(rng, 1.2)
    gravel_h = np.clip((cells - 0.35) * 2.2, 0, 1) ** 0.7 * 0.8 + noise(rng, 0.5) * 0.2
    shade = noise(rng, 1.5)
    gravel = tint(gravel_h, (0.27, 0.26, 0.24), (0.62, 0.6, 0.56)) * (0.85 + 0.3 * shade[..., None])
    png("gravel", np.clip(gravel, 0, 1))
    png("gravel_n", normal_map(gravel_h, 9.0))
    # Dirt: brown, with tyre-worn darker streaks and pebbles.
    dirt_h = fbm(rng, [1, 4, 16, 50], [0.2, 0.3, 0.3, 0.4])
    pebbles = (noise(rng, 0.8) > 0.82) * 0.3
    dirt = tint(dirt_h, (0.34, 0.27, 0.19), (0.6, 0.5, 0.37)) + pebbles[..., None] * 0.25
    png("dirt", np.clip(dirt, 0, 1))
    png("dirt_n", normal_map(dirt_h + pebbles, 5.0))
    # Grass: blades as fine streaks over patches of lighter and drier green.
    blades = fbm(rng, [0.5, 1.5], [0.6, 0.4])
    patches = noise(rng, 30)
    g = tint(blades, (0.16, 0.28, 0.09), (0.38, 0.55, 0.2))
    dry = tint(blades, (0.33, 0.33, 0.15), (0.55, 0.52, 0.28))
    png("grass", g * (1 - patches[..., None] * 0.5) + dry * patches[..., None] * 0.5)
    # Concrete: pale with pores and faint form-board seams.
    conc_h = fbm(rng, [0.6, 3, 20, 60], [0.25, 0.25, 0.25, 0.35])
    pores = (noise(rng, 0.6) < 0.12) * 0.3
    concrete = tint(conc_h, (0.55, 0.54, 0.51), (0.8, 0.79, 0.76)) - pores[..., None]
    seam = np.zeros((N, N))
    seam[:2, :] = 0.18
    png("concrete", np.clip(concrete - seam[..., None], 0, 1))
    png("concrete_n", normal_map(conc_h - pores - seam, 3.0))
    # Painted metal: near white (it multiplies the paint colour), faint streaks and scuffs.
    streak = noise(rng, 2)[:, :1].repeat(N, 1) * 0.5 + noise(rng, 12) * 0.5
    scuff = np.clip((noise(rng, 1.5) - 0.75) * 3, 0, 1)
    metal = 0.86 + 0.1 * streak - 0.3 * scuff
    png("painted_metal", np.clip(np.stack([metal] * 3, -1), 0, 1))
    # Wood planks: four boards across the picture, grain along them, dark gaps.
    y = np.arange(N)[:, None] * np.ones((1, N))
    board = (y // (N // 4)).astype(int)
    grain_w = np.sin((np.arange(N)[None, :] * 0.05 + noise(rng, 8) * 6 + board * 1.7) * 3.0) * 0.5 + 0.5
    wood = tint(grain_w * 0.6 + noise(rng, 1) * 0.4, (0.45, 0.31, 0.17), (0.72, 0.55, 0.34))
    wood *= (0.85 + 0.15 * ((board * 37) % 5 / 4.0))[..., None]
    gap = (y % (N // 4)) < 3
    wood[gap] *= 0.35
    png("wood", np.clip(wood, 0, 1))


if __name__ == "__main__":
    main()
