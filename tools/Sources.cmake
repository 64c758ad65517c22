# Generates the demo content and art into the staged asset folder.
add_custom_target(demo_assets)
