N1 ;KYV V.20141216 Velkaro relief generator
N2 ;12/15/26 03:35:59
N3 ;source picture.bmp x=3 y=2 pix.
N4 ;1 pixel=0.2 mm
N5 ;diameter of cutter 3 mm
N6 ; % diameter of cutter= 10
N7 ; single sequence = 0.3 mm w osi Y
N8 ;size x=1mm, y=0mm
N9 ;strategy white->Z=0, black->Z=-2
N10 G90
N11 G21
N12 F400
N13 G0 Z2.
N14 G0 X0. Y0.
N15 G01 X0. Y0.
N16 ; ******** course 1 / 1
N17 Y0.
N18 Z0.
N19 X0.2
N20 X0.4 Z-0.996
N21 X0.4 Z-0.996
N22 G0 Z2.
N23 X0.4 Z2.
N24 G0 X0.
N25 X0. Z2.
N26 G01 X0. Z-0.996
N27 Y0.2
N28 X0. Z0.
N29 X0.
N30 X0.2 Z-2.
N31 X0.4 Z-2.
N32 G0 Z2.
N33 X0.4 Z2.
N34 G0 X0.
N35 X0. Z2.
N36 G01 X0. Z-2.
N37 G0 Z2.
N38 G0 X0. Y0.
N39 G01 X0. Y0.
N40 G0 Z2.
N41 M30
