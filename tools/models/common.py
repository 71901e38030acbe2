"""Shared helpers of the model scripts: parts in game axes, bevels, UVs, baked occlusion, export.

Game axes are X right, Y up, Z forward (the game's left-handed frame); Blender's are right-handed
with Z up. A point (x, y, z) of the game sits at (-x, -z, y) in Blender, so that the glTF exporter
(Y up) and the game's loader (which mirrors X) put it back at (x, y, z).

A model is a list of nodes. Each node is one mesh whose origin is the pivot of the scene object
that shows it; `pivot` is that point in the model's space, so a part can be placed where it sits on
the machine and still be exported about its own pivot."""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector


def B(p):
    """A game point or offset in Blender's axes."""
    x, y, z = p
    return Vector((-x, -z, y))


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 48
    scene.render.bake.target = "VERTEX_COLORS"


_materials = {}


def material(name, color, metallic=0.0, roughness=0.6, emission=None):
    """A Principled material (base colour in sRGB, as the game's scene files give colours)."""
    if name in _materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    m.use_backface_culling = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    lin = [c ** 2.2 for c in color[:3]]
    bsdf.inputs["Base Color"].default_value = (*lin, 1.0)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emission:
        bsdf.inputs["Emission"].default_value = (*[c ** 2.2 for c in emission[:3]], 1.0)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    _materials[name] = m
    return m


class Node:
    """One exported node: parts added in the model's space, stored about `pivot`."""

    def __init__(self, name, pivot=(0, 0, 0), parent=None, bevel=0.03):
        self.name = name
        self.pivot = Vector(pivot)
        self.parent = parent
        self.bevel = bevel
        self.bm = bmesh.new()
        self.mats = []

    def _mat_index(self, mat):
        if mat not in self.mats:
            self.mats.append(mat)
        return self.mats.index(mat)

    def _tag(self, geom, mat, bevel=True):
        i = self._mat_index(mat)
        weight = self.bm.edges.layers.bevel_weight.verify()
        for f in geom:
            if isinstance(f, bmesh.types.BMFace):
                f.material_index = i
                if bevel:
                    self.bm.normal_update()
                    for e in f.edges:
                        if e.calc_face_angle(0.0) > math.radians(35):
                            e[weight] = 1.0

    def _place(self, centre, rot):
        m = Matrix.Translation(B(Vector(centre) - self.pivot))
        if rot:
            # Rotations in game degrees about game X, Y, Z (applied Z, X, Y as the game does).
            rx, ry, rz = rot
            m = m @ Matrix.Rotation(math.radians(-ry), 4, "Z") @ Matrix.Rotation(math.radians(rx), 4, "X") \
                @ Matrix.Rotation(math.radians(rz), 4, "Y")
        return m

    def box(self, centre, size, mat, rot=None, bevel=True):
        """A box of full extents `size` (game axes) centred at `centre`; `bevel` False keeps its edges sharp
        (small repeated parts: ribs, bars, window panes)."""
        before = set(self.bm.faces)
        sx, sy, sz = size
        res = bmesh.ops.create_cube(self.bm, size=1.0)
        bmesh.ops.scale(self.bm, vec=Vector((sx, sz, sy)), verts=res["verts"])
        bmesh.ops.transform(self.bm, matrix=self._place(centre, rot), verts=res["verts"])
        self._tag(set(self.bm.faces) - before, mat, bevel)

    def cylinder(self, centre, diameter, length, mat, axis="y", segments=20, rot=None, diameter2=None):
        """A cylinder (or cone with `diameter2`) along game axis `axis`."""
        before = set(self.bm.faces)
        res = bmesh.ops.create_cone(self.bm, cap_ends=True, segments=segments, radius1=diameter / 2,
                                    radius2=(diameter2 if diameter2 is not None else diameter) / 2, depth=length)
        turn = {"y": Matrix.Identity(4), "x": Matrix.Rotation(math.radians(90), 4, "Y"),
                "z": Matrix.Rotation(math.radians(90), 4, "X")}[axis]
        bmesh.ops.transform(self.bm, matrix=self._place(centre, rot) @ turn, verts=res["verts"])
        self._tag(set(self.bm.faces) - before, mat)

    def ring(self, centre, outer, inner, length, mat, axis="x", segments=24):
        """A tube (tyre, sheave) along `axis`: a cylinder with its middle removed."""
        before = set(self.bm.faces)
        res = bmesh.ops.create_circle(self.bm, cap_ends=False, segments=segments, radius=outer / 2)
        verts = res["verts"]
        inner_ring = [self.bm.verts.new(v.co * (inner / outer)) for v in verts]
        top = []
        n = len(verts)
        for i in range(n):
            a, b = verts[i], verts[(i + 1) % n]
            c, d = inner_ring[(i + 1) % n], inner_ring[i]
            top.append(self.bm.faces.new((a, b, c, d)))
        ext = bmesh.ops.extrude_face_region(self.bm, geom=top)
        moved = [g for g in ext["geom"] if isinstance(g, bmesh.types.BMVert)]
        bmesh.ops.translate(self.bm, vec=Vector((0, 0, length)), verts=moved)
        allv = list(set(verts) | set(inner_ring) | set(moved))
        bmesh.ops.translate(self.bm, vec=Vector((0, 0, -length / 2)), verts=allv)
        bmesh.ops.recalc_face_normals(self.bm, faces=list(set(self.bm.faces) - before))
        turn = {"y": Matrix.Identity(4), "x": Matrix.Rotation(math.radians(90), 4, "Y"),
                "z": Matrix.Rotation(math.radians(90), 4, "X")}[axis]
        bmesh.ops.transform(self.bm, matrix=self._place(centre, None) @ turn, verts=allv)
        self._tag(set(self.bm.faces) - before, mat)

    def build(self, collection):
        mesh = bpy.data.meshes.new(self.name)
        self.bm.normal_update()
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in self.mats:
            mesh.materials.append(m)
        obj = bpy.data.objects.new(self.name, mesh)
        collection.objects.link(obj)
        obj.location = B(self.pivot)
        if self.bevel > 0:
            mod = obj.modifiers.new("Bevel", "BEVEL")
            mod.width = self.bevel
            mod.segments = 1  # one chamfer catches the light; more costs vertices on software GL
            mod.limit_method = "WEIGHT"
            mod.harden_normals = True
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(35)
        self.obj = obj
        return obj


def finish(nodes, path, uv_size=1.0, ao_distance=0.6):
    """Bevels, UVs, bakes occlusion into vertex colours and writes `path` (.glb)."""
    col = bpy.context.scene.collection
    objs = [n.build(col) for n in nodes]
    by_name = {n.name: n for n in nodes}
    for n in nodes:
        if n.parent:
            child, parent = n.obj, by_name[n.parent].obj
            child.parent = parent
            child.matrix_parent_inverse = parent.matrix_world.inverted()
    bpy.context.view_layer.update()
    for o in objs:
        bpy.ops.object.select_all(action="DESELECT")
        o.select_set(True)
        bpy.context.view_layer.objects.active = o
        for m in list(o.modifiers):
            bpy.ops.object.modifier_apply(modifier=m.name)
        bpy.ops.object.mode_set(mode="EDIT")
        bpy.ops.mesh.select_all(action="SELECT")
        bpy.ops.uv.cube_project(cube_size=uv_size)
        bpy.ops.object.mode_set(mode="OBJECT")
        o.data.color_attributes.new(name="AO", type="BYTE_COLOR", domain="POINT")
        o.data.color_attributes.active_color = o.data.color_attributes["AO"]
    world = bpy.data.worlds.new("W")
    bpy.context.scene.world = world
    bpy.context.scene.world.light_settings.distance = ao_distance
    for o in objs:
        bpy.ops.object.select_all(action="DESELECT")
        o.select_set(True)
        bpy.context.view_layer.objects.active = o
        bpy.ops.object.bake(type="AO")
        # Soften: baked occlusion darkens the creases, it does not black them out.
        data = o.data.color_attributes["AO"].data
        for c in data:
            v = 0.4 + 0.6 * c.color[0]
            c.color = (v, v, v, 1.0)
    bpy.ops.object.select_all(action="SELECT")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_apply=True,
                              export_colors=True, export_yup=True, export_texcoords=True, export_normals=True,
                              export_extras=False, export_cameras=False, export_lights=False)
    print("wrote", path, os.path.getsize(path), "bytes")


def out_path(name):
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "..", "assets", "models", name + ".glb")
