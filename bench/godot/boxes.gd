# Builds the 60-box world of bench_physics (same sizes, spacing, gravity, friction and mass, 50 Hz)
# and times the physics frames: a falling phase from the start, then a resting phase.
# Godot's 2D physics works in pixels, so one world unit is PIXELS_PER_UNIT pixels and y points down.
extends Node2D

const PIXELS_PER_UNIT = 100.0
const BOXES = 60
const BOX_SIZE = Vector2(0.8, 1.6)      # units
const BOX_SPACING = 2.0                 # units between box centres
const BOX_Y = 2.0                       # units, centre height above the ground's top
const GROUND_CENTRE = Vector2(59.0, -0.5)  # units
const GROUND_SIZE = Vector2(130.0, 1.0)    # units
const FRICTION = 0.4
const BOX_MASS = 1.0                    # kg
const FALL_FRAMES = 100                 # frames of the falling phase (2 s at 50 Hz), as the bench settles
const STEPS_PER_SECOND = 50
const CLOCK_TICKS_PER_SECOND = 100.0    # unit of the CPU times in /proc/self/stat

var rest_frames = 5000                  # frames of the resting phase; "--rest-frames=N" after "--"
var frame = 0
var t_start = 0
var cpu_start = 0.0
var t_fall_end = 0
var cpu_fall_end = 0.0


func to_px(p):
	return Vector2(p.x, -p.y) * PIXELS_PER_UNIT


func add_box_shape(body, size):
	var shape = RectangleShape2D.new()
	shape.extents = size * PIXELS_PER_UNIT / 2.0
	var cs = CollisionShape2D.new()
	cs.shape = shape
	body.add_child(cs)


func _ready():
	for a in OS.get_cmdline_args():
		if a.begins_with("--rest-frames="):
			rest_frames = int(a.split("=")[1])
	var material = PhysicsMaterial.new()
	material.friction = FRICTION
	var ground = StaticBody2D.new()
	ground.position = to_px(GROUND_CENTRE)
	ground.physics_material_override = material
	add_box_shape(ground, GROUND_SIZE)
	add_child(ground)
	for i in range(BOXES):
		var box = RigidBody2D.new()
		box.position = to_px(Vector2(i * BOX_SPACING, BOX_Y))
		box.mass = BOX_MASS
		box.physics_material_override = material
		add_box_shape(box, BOX_SIZE)
		add_child(box)


# User + system CPU seconds of this process (every thread), from /proc.
func process_cpu_seconds():
	var f = File.new()
	if f.open("/proc/self/stat", File.READ) != OK:
		return -1.0
	var line = f.get_line()
	f.close()
	var fields = line.substr(line.find_last(")") + 2).split(" ")
	# the fields after the command name start at field 3 (state); utime is field 14, stime 15
	return (float(fields[14 - 3]) + float(fields[15 - 3])) / CLOCK_TICKS_PER_SECOND


func sleeping_boxes():
	var n = 0
	for c in get_children():
		if c is RigidBody2D and c.sleeping:
			n += 1
	return n


func per_second_us(us, frames):
	return float(us) / frames * STEPS_PER_SECOND


func _physics_process(_delta):
	if frame == 0:
		t_start = OS.get_ticks_usec()
		cpu_start = process_cpu_seconds()
	elif frame == FALL_FRAMES:
		t_fall_end = OS.get_ticks_usec()
		cpu_fall_end = process_cpu_seconds()
	elif frame == FALL_FRAMES + rest_frames:
		var t_end = OS.get_ticks_usec()
		var cpu_end = process_cpu_seconds()
		var first = get_child(1).position / PIXELS_PER_UNIT
		print("godot %s: %d boxes, %d sleeping after %d frames, the first at (%.3f, %.3f) units" % [
			Engine.get_version_info().string, BOXES, sleeping_boxes(), frame, first.x, -first.y])
		print("falling_us_per_sim_s=%.1f frames=%d (wall)" % [per_second_us(t_fall_end - t_start, FALL_FRAMES), FALL_FRAMES])
		print("resting_us_per_sim_s=%.1f frames=%d (wall)" % [per_second_us(t_end - t_fall_end, rest_frames), rest_frames])
		print("resting_cpu_us_per_sim_s=%.1f frames=%d (process CPU)" % [per_second_us((cpu_end - cpu_fall_end) * 1e6, rest_frames), rest_frames])
		get_tree().quit()
	frame += 1
